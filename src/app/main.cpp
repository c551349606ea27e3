#include "application.hpp"

int main(int argc, char** argv) {
    return zelk::app::run(argc, argv);
}

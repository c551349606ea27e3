/*
 * Runs the work it is given inside catch-all handlers and turns a failure into text in the
 * returned value, so that nothing a bank job or a port lister throws reaches the worker calling
 * it.
 */
#include "send/send_preparation.hpp"

#include <exception>
#include <sstream>

namespace zelk::app {

PreparedBank prepareBank(const BankJob& job) {
    PreparedBank prepared;
    std::ostringstream diag;
    try {
        prepared.messages = send::bankMessages(job(diag), "bank");
        prepared.built = true;
    } catch (const std::exception& e) {
        prepared.error = e.what();
    } catch (...) {
        prepared.error = "the bank could not be made";
    }
    // Read after the handlers, so the lines a job wrote before it threw are kept too.
    prepared.diagText = diag.str();
    return prepared;
}

midiout::PortList listPortsOf(const PortLister& list) {
    try {
        return list();
    } catch (const std::exception& e) {
        midiout::PortList none;
        none.unavailable.emplace_back(e.what());
        return none;
    } catch (...) {
        midiout::PortList none;
        none.unavailable.emplace_back("the MIDI ports could not be listed");
        return none;
    }
}

midiout::PortList listEveryPort() {
    return midiout::listPorts(midiout::Api::Any);
}

} // namespace zelk::app

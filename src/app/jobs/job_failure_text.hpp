// The text of a job's failure, for a consumer whose own answer carries its failures as text.
#pragma once

#include <exception>
#include <new>
#include <string>

namespace zelk::app {

/// What `failure` (not null) says; a failure that is not a std::exception says that much.
inline std::string jobFailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "the work failed for an unknown reason";
    }
}

} // namespace zelk::app

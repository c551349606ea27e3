// The core's project header, for code that also includes Qt: Qt defines `slots` as a keyword
// macro, and the core's Project has a member of that name. Include this one, never the core's
// header directly, and `#undef slots` in a source file (without Q_OBJECT) that reads the
// member.
#pragma once

#pragma push_macro("slots")
#undef slots
#include "core/project/project_file.hpp"
#include "core/project/project_slot_check.hpp"
#pragma pop_macro("slots")

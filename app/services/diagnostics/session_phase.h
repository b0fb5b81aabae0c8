// What the user is doing, as the session breadcrumb records it.
#pragma once

#include <QString>

namespace tovrin::app {

enum class SessionPhase { starting, idle, scanning, reviewing, committing };

// The phase's name as the breadcrumb writes it: "starting", "idle", "scanning", "reviewing",
// "committing".
QString sessionPhaseName(SessionPhase phase);

}  // namespace tovrin::app

#pragma once

#include <QString>

// A D-Bus session bus of the tests' own, with no services to start: the notices never reach the
// desktop of whoever runs the tests, and a missing notification daemon is not started behind
// their back. Started once, before anything touches the session bus; false when it cannot be.
bool usePrivateSessionBus(QString* why);

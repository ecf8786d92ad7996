#pragma once

#include <QTest>

// A test that needs an outside program this machine lacks is skipped, except where the variable CI
// is set: the CI machine installs every tool, so there a missing one fails the test, and nothing
// passes by being skipped.
#define VESTRANO_REQUIRE_TOOL(available, what)                                                                         \
    do {                                                                                                               \
        if (!(available)) {                                                                                            \
            if (!qEnvironmentVariableIsEmpty("CI"))                                                                    \
                QFAIL(what " is missing, and CI must run every test");                                                 \
            QSKIP(what " is missing");                                                                                 \
        }                                                                                                              \
    } while (false)

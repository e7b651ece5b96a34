#pragma once

namespace users {

// The failed logins of this process, counted across the start-up login and
// every user switch and never reset: the third failure ends the program.
class LoginAttempts {
public:
    static constexpr int Allowed = 3;

    // Counts one failure; true when it was the last one allowed.
    bool fail() { return ++m_failures >= Allowed; }
    int failures() const { return m_failures; }

private:
    int m_failures = 0;
};

} // namespace users

#pragma once

#include <functional>

namespace platform {
class MessageService;
}

namespace forms {

// Runs what a screen does for a button, a key or a menu entry, so that no
// exception reaches the event loop: an operation's refusal is shown as the
// operation worded it, a database failure (a state conflict included) with
// the database's own text under the caption "Erro", and anything else — a
// programming mistake, never reported as a database error — as an internal
// error, also written to the log. False when the action failed.
bool runScreenAction(platform::MessageService& messages, const std::function<void()>& action);

} // namespace forms

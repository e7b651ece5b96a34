#pragma once

namespace data {

// Which of the program's two databases a connection reaches.
enum class Role { Server, Local };

} // namespace data

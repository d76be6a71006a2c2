#pragma once
// A name component that stands for one host name exactly. The program lists
// a file under its alias, which another program can pass to another file at
// any moment (by adding or removing a name of the same stem); a command on a
// listed file therefore names it by its host name, in this form, as the last
// component of an otherwise ordinary DOS name ("C:\SUB\" + component). The
// form starts with a byte no DOS name holds, and its bytes up to 32 (the
// blank included), 127, "%", "\" and "/" are written as "%" and two hex
// digits, so that it is one component of any path it ends and one word of
// a command line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolv::platform {

// The component naming the entry whose host name is `hostName`.
std::string HostNameComponent(std::string_view hostName);
// The host name a component names; nothing for a text that is no such
// component (an ordinary DOS name).
std::optional<std::string> HostNameOfComponent(std::string_view component);
// The length of a DOS name whose last component may be a host-name
// component, with that component counted as the 12 characters of an 8.3
// name: the length limits of DOS names apply to the names the user sees.
std::size_t DosNameLength(std::string_view dosName);
// Whether a host directory can hold an entry of this name: not empty, not
// "." or "..", and none of \ / : * ? " < > | or a control character.
bool IsHostNameAllowed(std::string_view hostName);

}  // namespace tolv::platform

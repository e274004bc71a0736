/*
 * Subscribes to a publisher and turns its values and its completion into text through the show
 * overloads, which recurse into optionals, pairs and tuples. The log is captured by reference, so
 * it must outlive the returned handle.
 */
#pragma once

#include "rx/publisher.h"

#include <QString>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Writes publisher events as short strings, so a test compares one list of everything that happened.
namespace rxtest {

inline std::string show(int v)
{
    return std::to_string(v);
}
inline std::string show(const std::string& v)
{
    return v;
}
inline std::string show(const QString& v)
{
    return v.toStdString();
}
inline std::string show(rx::Unit)
{
    return "()";
}
// Overload order matters: standard types bring no lookup into this namespace, so a template finds
// only the overloads declared up to its own. A pair holding an optional works because optional
// comes first.
template <class T>
std::string show(const std::optional<T>& v)
{
    return v ? show(*v) : std::string("-");
}
template <class A, class B>
std::string show(const std::pair<A, B>& v)
{
    return show(v.first) + "," + show(v.second);
}
template <class... Ts>
std::string show(const std::tuple<Ts...>& v)
{
    std::string out;
    // The fold runs left to right, and out is empty for the first part, so 2 and "x" give "2,x".
    std::apply([&](const auto&... parts) { ((out += (out.empty() ? "" : ",") + show(parts)), ...); }, v);
    return out;
}

using Log = std::vector<std::string>;

// Subscribes and logs "<prefix><value>", then "<prefix>finished" or "<prefix>failed:<error>".
template <class T, class E>
[[nodiscard]] rx::Cancellable record(const rx::Publisher<T, E>& publisher, Log& log, std::string prefix = {})
{
    return publisher.sink([&log, prefix](const T& v) { log.push_back(prefix + show(v)); },
                          [&log, prefix](const rx::Completion<E>& c) {
                              if (c.isFinished()) {
                                  log.push_back(prefix + "finished");
                              } else {
                                  // show has no overload for Never, so the other branch must be
                                  // discarded at compile time.
                                  if constexpr (std::is_same_v<E, rx::Never>)
                                      log.push_back(prefix + "failed");
                                  else
                                      log.push_back(prefix + "failed:" + show(c.error()));
                              }
                          });
}

} // namespace rxtest

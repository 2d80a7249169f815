#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// A class's name without namespaces ("game::ActionScheduler" reads "ActionScheduler"), for log
// lines and object names.
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& ShortTypeName() {
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

}  // namespace engine

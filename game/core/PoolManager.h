#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace game {

// What a poolable object offers its pool.
template <class K>
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    // The key it is pooled under.
    virtual K Group() const = 0;
    // Handed out again.
    virtual void Create() = 0;
    // Taken into the pool.
    virtual void OnPush() = 0;
    // Refused by a full pool.
    virtual void FailedPush() = 0;
};

// The bookkeeping of idle objects: by group key, and by concrete class. Every idle object is in
// both maps. Scene objects are held as living references, so one destroyed while idle is never
// handed out again.
template <class K, class V>
class PoolManager {
public:
    using Handle = std::conditional_t<std::is_base_of_v<engine::Object, V>, engine::Ref<V>, V*>;

    explicit PoolManager(int maxInstances) : MaxInstances(maxInstances) {}

    const int MaxInstances;
    // Group keys present, not objects.
    int InstanceCount() const { return static_cast<int>(objects.size()); }
    int CacheCount() const { return static_cast<int>(cache.size()); }

    // Room for one more group key, keeping one slot spare: with 32, up to 31 groups hold objects.
    bool CanPush() const { return InstanceCount() + 1 < MaxInstances; }

    bool Push(const K& groupKey, V* value) {
        if (value == nullptr) return false;
        ForgetDead();
        if (!CanPush()) {
            value->FailedPush();
            return false;
        }
        value->OnPush();
        objects[groupKey].push_back(Handle(value));
        cache[std::type_index(typeid(*value))].push_back(Handle(value));
        return true;
    }

    // The first idle T of the group; the group's key goes once its list is empty.
    template <class T>
    T* Pop(const K& groupKey) {
        ForgetDead();
        auto it = objects.find(groupKey);
        if (it == objects.end() || it->second.empty()) return nullptr;
        auto& list = it->second;
        for (size_t i = 0; i < list.size(); ++i) {
            V* value = Get(list[i]);
            T* t = dynamic_cast<T*>(value);
            if (t == nullptr) continue;
            RemoveObject(groupKey, static_cast<int>(i));
            RemoveFromCache(value, std::type_index(typeid(*value)));
            t->Create();
            return t;
        }
        return nullptr;
    }

    // The first idle object of exactly class T whose group is still listed; the group's key
    // stays even when its list empties.
    template <class T>
    T* Pop() {
        return PopFromCache<T>([this](V* v) { return objects.count(v->Group()) != 0; });
    }
    // The first idle object of exactly class T the comparer accepts.
    template <class T>
    T* Pop(const std::function<bool(T*)>& comparer) {
        return PopFromCache<T>([&comparer](V* v) { return comparer(static_cast<T*>(v)); });
    }

    bool Contains(const K& groupKey) const { return objects.count(groupKey) != 0; }
    bool ValidateForPop(std::type_index type) const {
        auto it = cache.find(type);
        return it != cache.end() && !it->second.empty();
    }
    // Forgets the groups only: the class lists still name the objects, but Pop<T>() finds no
    // listed group for them.
    void Clear() { objects.clear(); }

    void RemoveObject(const K& groupKey, int idx) {
        auto it = objects.find(groupKey);
        if (it == objects.end() || idx < 0 || idx >= static_cast<int>(it->second.size())) return;
        it->second.erase(it->second.begin() + idx);
        if (it->second.empty()) objects.erase(it);
    }
    void RemoveFromCache(V* value, std::type_index type) {
        auto it = cache.find(type);
        if (it == cache.end()) return;
        auto& list = it->second;
        auto found = std::find_if(list.begin(), list.end(),
                                  [value](const Handle& h) { return Get(h) == value; });
        if (found != list.end()) list.erase(found);
        if (list.empty()) cache.erase(it);
    }

private:
    static V* Get(const Handle& h) {
        if constexpr (std::is_pointer_v<Handle>) {
            return h;
        } else {
            return h.Get();
        }
    }

    template <class T, class Accept>
    T* PopFromCache(Accept&& accept) {
        ForgetDead();
        auto it = cache.find(std::type_index(typeid(T)));
        if (it == cache.end() || it->second.empty()) return nullptr;
        for (const Handle& h : it->second) {
            V* value = Get(h);
            if (!accept(value)) continue;
            if (auto group = objects.find(value->Group()); group != objects.end()) {
                auto& list = group->second;
                auto found = std::find_if(list.begin(), list.end(),
                                          [value](const Handle& e) { return Get(e) == value; });
                if (found != list.end()) list.erase(found);
            }
            RemoveFromCache(value, std::type_index(typeid(T)));
            T* t = static_cast<T*>(value);
            t->Create();
            return t;
        }
        return nullptr;
    }

    // Objects destroyed while idle leave the lists; a list emptied that way takes its key along.
    void ForgetDead() {
        if constexpr (!std::is_pointer_v<Handle>) {
            Prune(objects);
            Prune(cache);
        }
    }
    template <class Map>
    static void Prune(Map& map) {
        for (auto it = map.begin(); it != map.end();) {
            auto& list = it->second;
            const size_t before = list.size();
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [](const Handle& h) { return Get(h) == nullptr; }),
                       list.end());
            if (list.empty() && before != 0) {
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::map<K, std::vector<Handle>> objects;
    std::map<std::type_index, std::vector<Handle>> cache;
};

}  // namespace game

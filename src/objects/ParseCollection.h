#pragma once
// Builds the objects of a JSON collection that maps class names to one object or an array of
// objects: each made by its class's creator, loaded from its element and handed to an owner that
// registers it. The class name comes from the data, so a collection of T may hold any class that
// is a T.
#include "foundation/Log.h"
#include "foundation/TypeInfo.h"
#include "objects/Creator.h"
#include "objects/Factory.h"

#include <json/json.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The owner callback runs after the object is in the result and before the progress callback, so
// a loading frame drawn by the progress callback already sees the object registered. The progress
// callback runs after every element, whether or not its object could be made. Exceptions from
// Load or the owner callback travel to the caller.
template <class T, class Owner, class Result>
std::vector<std::shared_ptr<T>> ParseCollection(const Json::Value& collection, Owner* owner,
                                                Result (Owner::*registerObject)(std::shared_ptr<T>),
                                                const std::function<void()>& progress = {}) {
    std::vector<std::shared_ptr<T>> result;
    // A null or scalar value holds no members; an array has no member names, and asking for them
    // makes the JSON library throw.
    if (!collection.isObject() && !collection.isArray())
        return result;
    for (const std::string& name : collection.getMemberNames()) {
        const Json::Value& member = collection[name];
        const std::shared_ptr<Creator> creator = Factory::FindCreator(name);
        auto makeOne = [&](const Json::Value& element) {
            std::shared_ptr<T> object;
            if (creator)
                object = std::dynamic_pointer_cast<T>(creator->Create());
            if (object) {
                object->Load(element);
                result.push_back(object);
                (owner->*registerObject)(object);
            } else {
                GetLogStream() << "WARNING ParseCollection<" << TypeInfo::get<T>().name
                               << ">: Could not create an object" << std::endl;
            }
            if (progress)
                progress();
        };
        if (member.isArray()) {
            for (const Json::Value& element : member)
                makeOne(element);
        } else {
            makeOne(member);
        }
    }
    return result;
}

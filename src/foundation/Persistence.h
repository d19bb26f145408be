#pragma once

#include <json/json.h>

#include <memory>
#include <ostream>

// Loads itself from the JSON value its owner picked (the owner chooses the key) and saves
// itself to a fresh value. A type that stores nothing returns the null value from Save.
class IPersistable {
public:
    virtual ~IPersistable() = default;
    virtual void Load(const Json::Value& value) = 0;
    virtual Json::Value Save() const = 0;
};

// Makes a shared copy of itself through its copy constructor.
class IClonable {
public:
    virtual ~IClonable() = default;
    virtual std::shared_ptr<IClonable> Clone() const = 0;
};

// Reads and writes its editable properties in an editor object, keyed by their labels.
class IEditable {
public:
    virtual bool ReadEditable(const Json::Value& object) = 0;
    virtual void WriteEditable(Json::Value& object) const = 0;
    virtual void Edit() = 0;

protected:
    // Never destroyed through this interface.
    ~IEditable() = default;
};

// Writes a human-readable form of itself, without a line end.
class IPrintable {
public:
    virtual ~IPrintable() = default;
    virtual void Print(std::ostream& os) const = 0;
};

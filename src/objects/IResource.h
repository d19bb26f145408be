#pragma once
// A loaded, shareable asset kept by name in the resource manager.
#include <string>

class IResource {
public:
    virtual ~IResource() = default;

    // The key of the resource in its storage.
    virtual const std::string& GetName() const = 0;
    virtual const std::string& GetPath() const {
        static const std::string empty;
        return empty;
    }
    // Re-create the resource from its source.
    virtual void Reload() {}
    // Release the underlying engine or graphics object.
    virtual void Free() {}
    virtual bool IsLoaded() const { return true; }
};

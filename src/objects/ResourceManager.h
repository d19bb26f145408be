#pragma once
// The one home of loaded resources: one storage per resource type, found by the type's id, and
// inside it one resource per name.
#include "foundation/Log.h"
#include "foundation/TypeInfo.h"
#include "objects/IResource.h"

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

class ResourceManager {
public:
    struct ResourceStorage {
        explicit ResourceStorage(const TypeInfo& type) : type(type) {}
        // Logs its free line, whatever it still holds.
        ~ResourceStorage();
        ResourceStorage(const ResourceStorage&) = delete;
        ResourceStorage& operator=(const ResourceStorage&) = delete;

        // Stores the resource under its name, replacing any resource of that name.
        void Add(std::shared_ptr<IResource> resource);
        // Empty when the name is absent; logs nothing.
        std::shared_ptr<IResource> Get(const std::string& name) const;
        // Drops the storage's share of every resource; IResource::Free is the resource's business.
        void Free();

        std::map<std::string, std::shared_ptr<IResource>> resources;
        TypeInfo type;
    };

    // Storages are ordered by the type id alone.
    struct TypeOrder {
        bool operator()(const TypeInfo& a, const TypeInfo& b) const { return a.id < b.id; }
    };

    static ResourceManager& getInstance();

    template <class T> void Add(std::shared_ptr<T> resource);
    template <class T> std::shared_ptr<T> getResource(const std::string& name);
    template <class T> std::shared_ptr<ResourceStorage> FindStorage(bool create);
    template <class T> std::size_t getResourceCount();
    template <class T> void Free();
    // Non-owning; throws std::runtime_error when T has no storage.
    template <class T> ResourceStorage* getResourceStorage();

    // Releases every storage.
    void Shutdown();

    std::map<TypeInfo, std::shared_ptr<ResourceStorage>, TypeOrder> storages;

private:
    ResourceManager() = default;
    std::shared_ptr<ResourceStorage> FindStorage(const TypeInfo& type, bool create);
};

template <class T> void ResourceManager::Add(std::shared_ptr<T> resource) {
    const TypeInfo& type = TypeInfo::get<T>();
    if (!resource) {
        GetLogStream() << "ResourceManager::Add<" << type.name << ">: nullptr" << std::endl;
        return;
    }
    if (!resource->IsLoaded()) {
        GetLogStream() << "ResourceManager::Add<" << type.name << ">: Not correctly loaded \""
                       << resource->GetName() << "\"" << std::endl;
        return;
    }
    FindStorage(type, true)->Add(std::static_pointer_cast<IResource>(std::move(resource)));
}

template <class T> std::shared_ptr<T> ResourceManager::getResource(const std::string& name) {
    const TypeInfo& type = TypeInfo::get<T>();
    std::shared_ptr<ResourceStorage> storage = FindStorage(type, false);
    if (!storage) {
        GetLogStream() << "WARNING ResourceManager::getResource<" << type.name
                       << ">: Trying to get a resource of an storage that does not exist, returning nullptr."
                       << std::endl;
        return nullptr;
    }
    std::shared_ptr<IResource> found = storage->Get(name);
    if (!found) {
        GetLogStream() << "WARNING ResourceManager::getResource<" << type.name << ">: Trying to get \""
                       << name << "\" and does not exist, returning nullptr." << std::endl;
        return nullptr;
    }
    return std::dynamic_pointer_cast<T>(found);
}

template <class T>
std::shared_ptr<ResourceManager::ResourceStorage> ResourceManager::FindStorage(bool create) {
    return FindStorage(TypeInfo::get<T>(), create);
}

template <class T> std::size_t ResourceManager::getResourceCount() {
    std::shared_ptr<ResourceStorage> storage = FindStorage(TypeInfo::get<T>(), false);
    return storage ? storage->resources.size() : 0;
}

template <class T> void ResourceManager::Free() {
    if (std::shared_ptr<ResourceStorage> storage = FindStorage(TypeInfo::get<T>(), false))
        storage->Free();
}

template <class T> ResourceManager::ResourceStorage* ResourceManager::getResourceStorage() {
    std::shared_ptr<ResourceStorage> storage = FindStorage(TypeInfo::get<T>(), false);
    if (!storage)
        throw std::runtime_error("ResourceManager::getResourceStorage: The requested resource is not "
                                 "registered in the resource manager.");
    return storage.get();
}

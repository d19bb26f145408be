/*
 * Keeps loaded resources by type and then by name. The typed templates turn T into a TypeInfo,
 * FindStorage finds or creates the storage for it, and the storage's map does the rest. Ownership
 * is shared, so dropping a resource here destroys it only if nobody else still holds it.
 */
#include "objects/ResourceManager.h"

ResourceManager::ResourceStorage::~ResourceStorage() {
    Free();
}

// The resource must not be null; the typed ResourceManager::Add has already turned away null and
// unloaded ones.
void ResourceManager::ResourceStorage::Add(std::shared_ptr<IResource> resource) {
    const std::string name = resource->GetName();
    auto found = resources.find(name);
    if (found == resources.end()) {
        const IResource& added = *resource;
        GetLogStream() << "ResourceManager::ResourceStorage::Add<" << TypeInfo::get(typeid(added)).name
                       << ">: \"" << name << "\"" << std::endl;
        resources.emplace(name, std::move(resource));
        return;
    }
    // Bound to the old resource, so the logged type is that of the object being replaced, and the
    // line is written before the assignment may destroy it.
    const IResource& replaced = *found->second;
    GetLogStream() << "ResourceManager::ResourceStorage::Add<" << TypeInfo::get(typeid(replaced)).name
                   << ">: overriding resource with name \"" << name << "\"" << std::endl;
    found->second = std::move(resource);
}

std::shared_ptr<IResource> ResourceManager::ResourceStorage::Get(const std::string& name) const {
    auto found = resources.find(name);
    return found == resources.end() ? nullptr : found->second;
}

void ResourceManager::ResourceStorage::Free() {
    GetLogStream() << "ResourceManager::ResourceStorage::Free: freeing " << resources.size()
                   << " resources of type <" << type.name << ">." << std::endl;
    // Release outside the map: a resource's destructor may look resources up again.
    std::map<std::string, std::shared_ptr<IResource>> released;
    released.swap(resources);
}

ResourceManager& ResourceManager::getInstance() {
    // Never destroyed: resources must not outlive the systems in static destruction.
    static ResourceManager* instance = new ResourceManager;
    return *instance;
}

void ResourceManager::Shutdown() {
    std::map<TypeInfo, std::shared_ptr<ResourceStorage>, TypeOrder> released;
    // Emptied first, so a resource destructor that calls the manager meets an empty map and not
    // one halfway through destruction.
    released.swap(storages);
    released.clear();
}

std::shared_ptr<ResourceManager::ResourceStorage> ResourceManager::FindStorage(const TypeInfo& type,
                                                                               bool create) {
    auto found = storages.find(type);
    if (found != storages.end())
        return found->second;
    if (!create)
        return nullptr;
    auto storage = std::make_shared<ResourceStorage>(type);
    storages.emplace(type, storage);
    return storage;
}

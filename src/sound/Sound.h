#pragma once
// One loaded sound of the sound table, kept by the resource manager under its name. Its sample
// lives as long as the audio runtime; freeing the resource does nothing.
#include "objects/IResource.h"
#include "platform/Audio.h"

#include <string>
#include <utility>

class Sound : public IResource {
public:
    Sound(platform::SampleHandle sample, std::string path, std::string name)
        : sample(sample), path(std::move(path)), name(std::move(name)) {}

    const std::string& GetName() const override { return name; }
    const std::string& GetPath() const override { return path; }

    platform::SampleHandle sample = 0;
    std::string path;
    std::string name;
};

/*
 * Reads a sprite sheet's grid, frame count and frame times from a JSON record and writes them
 * back. Load finds the sheet through GraphicsSystem and divides its size by the grid to get one
 * cell. The sheet itself is held only weakly; its name is kept beside it, so ReloadTexture can
 * find it again later.
 */
#include "graphics/Animation.h"

#include "graphics/GraphicsSystem.h"
#include "graphics/Texture.h"

#include <json/json.h>

void Animation::Load(const Json::Value& record) {
    name = record["name"].asString();
    rows = record["rows"].asUInt();
    cols = record["cols"].asUInt();
    frames = record["frames"].asUInt();
    frameTimes.assign(frames, 0.0f);
    textureMap = record["texturemap"].asString();
    const std::shared_ptr<Texture> sheet = GraphicsSystem::getTexture(textureMap);
    texture = sheet;
    frameSize = Vector2();
    if (sheet) {
        // An empty grid axis would divide by zero: that axis gets no size.
        frameSize.x = cols == 0 ? 0.0f : static_cast<float>(sheet->getWidth()) / static_cast<float>(cols);
        frameSize.y = rows == 0 ? 0.0f : static_cast<float>(sheet->getHeight()) / static_cast<float>(rows);
    }
    const Json::Value& times = record["time_array"];
    // One time stands for the whole animation: [0.1] with 8 frames becomes eight entries of 0.1.
    if (times.isArray() && times.size() == 1) {
        frameTimes.assign(frames, times[0].asFloat());
        return;
    }
    // The list keeps exactly one entry per frame: surplus times are ignored, and a missing one
    // reads as null, which converts to 0.
    for (unsigned i = 0; i < frames; ++i)
        frameTimes[i] = times.isArray() ? times[i].asFloat() : 0.0f;
}

Json::Value Animation::Save() const {
    Json::Value record(Json::objectValue);
    Json::Value& times = record["time_array"];
    times = Json::Value(Json::arrayValue);
    for (float time : frameTimes)
        times.append(static_cast<double>(time));
    record["rows"] = rows;
    record["cols"] = cols;
    record["frames"] = frames;
    record["name"] = name;
    if (const std::shared_ptr<Texture> sheet = texture.lock())
        record["texturemap"] = sheet->GetName();
    return record;
}

void Animation::ReloadTexture() {
    texture = GraphicsSystem::getTexture(textureMap);
}

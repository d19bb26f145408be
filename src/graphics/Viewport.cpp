/*
 * Holds a viewport rectangle that is filled from the renderer, from arguments or from JSON, and
 * handed back to the renderer by Apply.
 */
#include "graphics/Viewport.h"

#include "graphics/Renderer.h"

Viewport::Viewport() {
    const Renderer::Viewport& current = Renderer::getViewport();
    x = current.x;
    y = current.y;
    width = current.width;
    height = current.height;
    // x and y are taken over unchanged even when this flag is set; only Load shifts a centred
    // position to its corner.
    position_centered = current.unused != 0;
}

Viewport::Viewport(int x_, int y_, int width_, int height_, bool centered)
    : x(x_), y(y_), width(width_), height(height_), position_centered(centered) {}

void Viewport::Load(const Json::Value& value) {
    x = value["x"].asInt();
    y = value["y"].asInt();
    width = value["width"].asInt();
    height = value["height"].asInt();
    position_centered = value["position_centered"].asBool();
    if (position_centered) {
        // The half size comes from integer division: a centre x of 400 with width 101 gives 400 -
        // 50 = 350.
        x = static_cast<int>(static_cast<float>(x) - static_cast<float>(width / 2));
        y = static_cast<int>(static_cast<float>(y) - static_cast<float>(height / 2));
    }
}

Json::Value Viewport::Save() const {
    Json::Value value(Json::objectValue);
    value["x"] = x;
    value["y"] = y;
    value["width"] = width;
    value["height"] = height;
    value["position_centered"] = position_centered;
    return value;
}

void Viewport::Apply() const {
    const Renderer::Viewport& current = Renderer::getViewport();
    if (width == current.width && height == current.height)
        return;
    Renderer::setViewport(x, y, width, height, true, false);
}

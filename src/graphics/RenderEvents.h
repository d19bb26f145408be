#pragma once
#include "foundation/events/Event.h"

// Sent around the drawing of the sprite layers, while the graphics system's render-events flag is set.
class RenderEvent : public kesh::Event {};
class PreRenderEvent : public RenderEvent {};
class PostRenderEvent : public RenderEvent {};

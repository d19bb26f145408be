#pragma once
// A ribbon behind a moving head: the head's path is sampled into points that age and expire, and
// the points become a strip of quads whose width and colour run from the head to the end,
// optionally wiggling sideways along a sine wave.
#include "foundation/Color.h"
#include "foundation/Persistence.h"
#include "foundation/Vector2.h"

#include <deque>
#include <vector>

class TailObject : public IPersistable {
public:
    struct Point {
        Vector2 position;
        float age = 0.0f;
    };
    enum class PositionFunction { Normal, Sine };

    // Position, colour (bytes / 255) and texture coordinates of one strip vertex.
    static constexpr int kFloatsPerVertex = 8;
    static constexpr int kFloatsPerTriangle = 3 * kFloatsPerVertex;

    // "start_size" and "end_size" are full widths; "pos_function" other than "sin" keeps the
    // current function.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;

    // The first position given also becomes the previous head, so no segment runs from the origin.
    void SetHeadPosition(const Vector2& position);
    // Adds this update's points along the last head step, ages every point and drops the expired.
    void Update(float dt);
    // Appends the strip to the shared vertex list; returns its number of triangles.
    int BuildVertices() const;

    // Every tail's strip goes through this one list, emptied after each draw and never shrunk.
    static std::vector<float>& getVertices();

    // Newest at the front.
    std::deque<Point> points;
    Vector2 head;
    Vector2 previousHead;
    // Unit perpendicular of the last head step.
    Vector2 sideNormal;
    PositionFunction positionFunction = PositionFunction::Normal;
    float phase = 0.0f;
    float sin_size = 10.0f;
    // Radians per second of phase.
    float wave_num = 20.0f;
    Color start_color{255, 255, 255, 255};
    Color end_color{255, 255, 255, 255};
    float startHalfWidth = 10.0f;
    float endHalfWidth = 1.0f;
    float alive_time = 0.0f;
    unsigned plots_per_frame = 1;
    bool emit_plots = true;

private:
    Vector2 Place(const Vector2& position) const;
};

/*
 * Samples a moving head into ageing points and turns those points into triangles. In each step
 * SetHeadPosition must come before Update, which places new points between the previous head and
 * the current one. BuildVertices then reads the points without changing them and appends to a
 * static list shared by the tails, so its caller has to upload and empty that list.
 */
#include "graphics/TailObject.h"

#include "foundation/JsonUtils.h"
#include "foundation/Lerp.h"
#include "foundation/MathUtils.h"

#include <cmath>

namespace {

// Zero stands for "no head yet", so a head that really lies at the origin is taken for unset too.
bool IsNearOrigin(const Vector2& v) {
    return math::IsNearZero(v.x) && math::IsNearZero(v.y);
}

// Writes eight floats, which must stay equal to kFloatsPerVertex: the draw code steps through the
// list by that constant.
void AppendVertex(std::vector<float>& out, const Vector2& p, const Color& c, float u, float v) {
    out.insert(out.end(), {p.x, p.y, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f, u, v});
}

} // namespace

std::vector<float>& TailObject::getVertices() {
    static std::vector<float> vertices;
    return vertices;
}

void TailObject::Load(const Json::Value& value) {
    // Stored as the distance from the centre line to one edge: a start_size of 20 becomes 10. Save
    // doubles it again.
    startHalfWidth = value["start_size"].asFloat() * 0.5f;
    endHalfWidth = value["end_size"].asFloat() * 0.5f;
    alive_time = value["alive_time"].asFloat();
    emit_plots = value.get("emit_plots", true).asBool();
    Utils::LoadValue(value["sin_size"], sin_size);
    Utils::LoadValue(value["wave_num"], wave_num);
    Utils::LoadValue(value["plots_per_frame"], plots_per_frame);
    start_color.Load(value["start_color"]);
    end_color.Load(value["end_color"]);
    if (value.get("pos_function", "normal").asString() == "sin")
        positionFunction = PositionFunction::Sine;
}

Json::Value TailObject::Save() const {
    Json::Value value(Json::objectValue);
    value["start_size"] = startHalfWidth * 2.0f;
    value["end_size"] = endHalfWidth * 2.0f;
    value["alive_time"] = alive_time;
    value["emit_plots"] = emit_plots;
    value["sin_size"] = sin_size;
    value["wave_num"] = wave_num;
    value["plots_per_frame"] = plots_per_frame;
    value["start_color"] = start_color.Save();
    value["end_color"] = end_color.Save();
    value["pos_function"] = positionFunction == PositionFunction::Sine ? "sin" : "normal";
    return value;
}

void TailObject::SetHeadPosition(const Vector2& position) {
    if (IsNearOrigin(previousHead))
        head = position;
    // The old head has to be kept before it is overwritten, as Update interpolates between the
    // two.
    previousHead = head;
    head = position;
    sideNormal = (head - previousHead).GetPerpendicular();
}

Vector2 TailObject::Place(const Vector2& position) const {
    if (positionFunction == PositionFunction::Normal)
        return position;
    // The offset is fixed when the point is made; later updates only age it. With sin_size 10,
    // wave_num 20 and phase 0.1 it is 10 * sin(2), about 9.1 along the normal.
    return position + sideNormal * (sin_size * std::sin(wave_num * phase));
}

void TailObject::Update(float dt) {
    const unsigned n = emit_plots ? plots_per_frame : 0u;
    for (unsigned i = 0; i < n; ++i) {
        // t stops short of 1: with n = 4 it takes 0, 0.25, 0.5 and 0.75. The head itself is left
        // out, because it is the t = 0 point of the next step and would otherwise appear twice.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        phase += dt / static_cast<float>(n);
        points.push_front({Place(previousHead * (1.0f - t) + head * t), 0.0f});
    }
    // The points just added age as well, so those of one update share an age and expire together.
    for (Point& point : points)
        point.age += dt;
    // A tail that adds no points of its own still keeps its head while it shrinks.
    bool headAdded = false;
    // The oldest points are at the back, so the loop can stop at the first one still alive.
    while (!points.empty() && points.back().age > alive_time) {
        points.pop_back();
        // Reached with emission on but plots_per_frame at 0. Once the last point is gone nothing
        // is added, so an empty tail stays empty.
        if (!points.empty() && emit_plots && n == 0 && !headAdded) {
            points.push_front({Place(head), 0.0f});
            headAdded = true;
        }
    }
}

// Each pair of neighbouring points gives one quad of two triangles: 5 points give 8 triangles, a
// single point none.
int TailObject::BuildVertices() const {
    const std::size_t count = points.size();
    if (count == 0)
        return 0;
    Vector2 joint;
    if (count > 2)
        joint = (points[0].position - points[1].position).GetPerpendicular();
    // Shares are taken from squared lengths: segments of 1 and 3 weigh 1 and 9, so their common
    // point lies at 0.1 of the way from start to end values, not at 0.25.
    float total = 0.0f;
    for (std::size_t i = 0; i + 1 < count; ++i)
        total += (points[i].position - points[i + 1].position).LengthSquared();
    // With the points all in one place the total is no divisor; the shares then stay 0 and the
    // strip keeps its start width and colour.
    const bool flat = math::IsNearZero(total);
    std::vector<float>& out = getVertices();
    float nearDistance = 0.0f;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Vector2& a = points[i].position;
        const Vector2& b = points[i + 1].position;
        const Vector2 d = a - b;
        // The far end counts its own segment, so the last one ends at the end's width and colour.
        const float farDistance = nearDistance + d.LengthSquared();
        const float u0 = flat ? 0.0f : nearDistance / total;
        const float u1 = flat ? 0.0f : farDistance / total;
        const float w0 = (1.0f - u0) * startHalfWidth + u0 * endHalfWidth;
        const float w1 = (1.0f - u1) * startHalfWidth + u1 * endHalfWidth;
        // A segment without length has no direction and borrows the normal of the one before.
        const Vector2 normal = math::IsNearZero(d.Length()) ? joint : d.GetPerpendicular();
        // The near edge uses the previous segment's normal and the same share as its far edge, so
        // c0 and c1 fall on the previous quad's c3 and c2 and bends leave no gap.
        const Vector2 c0 = a + joint * w0;
        const Vector2 c1 = a - joint * w0;
        const Vector2 c2 = b - normal * w1;
        const Vector2 c3 = b + normal * w1;
        joint = normal;
        const Color k0 = Lerp<Color>(start_color, end_color, u0);
        const Color k1 = Lerp<Color>(start_color, end_color, u1);
        // The triangles are c0 c1 c2 and c0 c2 c3. The texture runs from 0 to 1 along every
        // segment, not once over the whole tail.
        AppendVertex(out, c0, k0, 0.0f, 1.0f);
        AppendVertex(out, c1, k0, 0.0f, 0.0f);
        AppendVertex(out, c2, k1, 1.0f, 0.0f);
        AppendVertex(out, c0, k0, 0.0f, 1.0f);
        AppendVertex(out, c2, k1, 1.0f, 0.0f);
        AppendVertex(out, c3, k1, 1.0f, 1.0f);
        nearDistance = farDistance;
    }
    return static_cast<int>(2 * (count - 1));
}

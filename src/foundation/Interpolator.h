#pragma once
#include "foundation/CallBack.h"
#include "foundation/Color.h"
#include "foundation/JsonUtils.h"
#include "foundation/Lerp.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Persistence.h"
#include "foundation/Vector2.h"

#include <json/json.h>

#include <memory>
#include <type_traits>
#include <vector>

// Animates one value through a list of key frames {start, end, time in seconds} with one of six
// easings: 0 linear, 1 approach (closes cuadratic_factor * dt of the distance to the end value
// every update), 2 sine ease-out, 3 cosine ease-in, 4 smoothstep, 5 smootherstep. The owner points
// it at the value to write and calls Update once per frame; a non-looping animation ends with
// finished set and the finish callback called.
//
// Besides the setters, owners read and write the key frames, the current frame index, the elapsed
// time and the flags directly: several restart a curve by rewriting frame 0 and the counters. The
// forward flag (true when new) lets an owner play the frames backwards: the elapsed time then runs
// down, each frame hands over to the previous one when it reaches 0 (its start value written,
// the previous frame entered at its full time), and going back past frame 0 loops to the last
// frame or ends the animation on frame 0. Restart always rewinds to frame 0.
template <class T> class Interpolator : public IPersistable {
public:
    class KeyFrame : public IPersistable {
    public:
        KeyFrame() = default;
        KeyFrame(const T& start, const T& end, float time) : start(start), end(end), time(time) {}

        // "start" and "end" only when present; a missing "time" gives 0.
        void Load(const Json::Value& value) override {
            Utils::LoadValue(value["start"], start);
            Utils::LoadValue(value["end"], end);
            time = value.get("time", 0.0).asFloat();
        }
        Json::Value Save() const override {
            Json::Value out(Json::objectValue);
            out["start"] = Utils::ToJson(start);
            out["end"] = Utils::ToJson(end);
            out["time"] = static_cast<double>(time);
            return out;
        }

        T start{};
        T end{};
        float time = 0.0f;
    };

    static constexpr unsigned char kFunctionCount = 6;

    void setTarget(T* value) { target = value; }
    T* getTarget() const { return target; }
    void setActive(bool value) {
        active = value;
        finished = false;
    }
    void setInterpFunction(unsigned char index) {
        if (index < kFunctionCount) {
            interpFunction = index;
        }
    }
    unsigned char getInterpFunction() const { return interpFunction; }
    // An empty pointer clears it.
    void setCallBack(std::shared_ptr<CallBack> callBack) { finishCallBack = std::move(callBack); }
    float getProgress() const { return progress; }
    bool isFinished() const { return finished; }

    void AddKeyFrame(const T& start, const T& end, float time) { frames.emplace_back(start, end, time); }

    // Rewrites frame 0 (its time only when the new one is above 0); without frames, appends one
    // when asked to.
    void SetFirstFrame(const T& start, const T& end, float time, bool append) {
        if (!frames.empty()) {
            frames[0].start = start;
            frames[0].end = end;
            if (time > 0.0f) {
                frames[0].time = time;
            }
        } else if (append) {
            frames.emplace_back(start, end, time < 0.0f ? 0.0f : time);
        }
    }

    void Restart() {
        time = 0.0f;
        active = true;
        finished = false;
        if (!frames.empty()) {
            currentFrame = 0;
        }
    }

    // An index out of range is not an error: the dummy frame stands in.
    KeyFrame& getCurrFrame() {
        if (currentFrame >= 0 && currentFrame < static_cast<int>(frames.size())) {
            return frames[static_cast<std::size_t>(currentFrame)];
        }
        GetLogStream() << "WARNING Interpolator<T>::getCurrFrame: "
                       << "mCurrentFrame out of bound, returning Dummy (empty) frame." << std::endl;
        return dummyFrame;
    }

    void Update(float dt) {
        if (!active) {
            return;
        }
        time += forward ? dt : -dt;
        if (target == nullptr) {
            return;
        }
        if (forward ? AdvanceFrame() : RewindFrame()) {
            // Held locally: the callback may replace itself.
            if (std::shared_ptr<CallBack> callBack = finishCallBack) {
                callBack->Call();
            }
            return;
        }
        KeyFrame& frame = getCurrFrame();
        progress = math::IsNearZero(frame.time) ? 0.0f : time / frame.time;
        Apply(frame, dt);
    }

    void Load(const Json::Value& value) override {
        currentFrame = value.get("first_frame", currentFrame).asInt();
        cuadraticFactor = value.get("cuadratic_factor", static_cast<double>(cuadraticFactor)).asFloat();
        active = value.get("active", active).asBool();
        loop = value.get("loop", loop).asBool();
        const unsigned int function = value.get("interp_function", 0u).asUInt() & 0xFFu;
        if (function < kFunctionCount) {
            interpFunction = static_cast<unsigned char>(function);
        }
        Utils::LoadVector(value["frames"], frames);
        const Json::Value& sameTime = value["all_same_time"];
        if (!Utils::IsMissing(sameTime)) {
            const float shared = sameTime.asFloat();
            for (KeyFrame& frame : frames) {
                frame.time = shared;
            }
        }
    }

    Json::Value Save() const override {
        Json::Value out(Json::objectValue);
        out["first_frame"] = currentFrame;
        out["cuadratic_factor"] = static_cast<double>(cuadraticFactor);
        out["active"] = active;
        out["loop"] = loop;
        out["interp_function"] = static_cast<int>(interpFunction);
        Json::Value saved(Json::arrayValue);
        Utils::SaveVector(saved, frames);
        out["frames"] = saved;
        return out;
    }

    std::vector<KeyFrame> frames;
    int currentFrame = 0;
    // Seconds spent in the current frame.
    float time = 0.0f;
    bool active = true;
    bool forward = true;
    bool loop = false;
    bool finished = false;

private:
    // Moves on when the current frame's time is up; true when the animation has just ended.
    bool AdvanceFrame() {
        KeyFrame& frame = getCurrFrame();
        if (time < frame.time) {
            return false;
        }
        *target = frame.end;
        ++currentFrame;
        // Time beyond the end of the frame is dropped.
        time = 0.0f;
        if (currentFrame < static_cast<int>(frames.size())) {
            return false;
        }
        if (loop) {
            currentFrame = 0;
            return false;
        }
        active = false;
        currentFrame = static_cast<int>(frames.size()) - 1;
        finished = true;
        return true;
    }

    // The mirror of AdvanceFrame for playing backwards.
    bool RewindFrame() {
        KeyFrame& frame = getCurrFrame();
        if (time > 0.0f) {
            return false;
        }
        *target = frame.start;
        --currentFrame;
        if (currentFrame >= 0) {
            time = getCurrFrame().time;
            return false;
        }
        if (loop && !frames.empty()) {
            currentFrame = static_cast<int>(frames.size()) - 1;
            time = frames.back().time;
            return false;
        }
        active = false;
        currentFrame = 0;
        time = 0.0f;
        finished = true;
        return true;
    }

    void Apply(const KeyFrame& frame, float dt) {
        const float t = progress;
        float s = t;
        switch (interpFunction) {
        case 1:
            *target = Approach(*target, frame.end, dt);
            return;
        case 2:
            s = math::Sin(t * 1.5707964f);
            break;
        case 3:
            s = 1.0f - math::Cos(t * 1.5707964f);
            break;
        case 4:
            s = (3.0f - 2.0f * t) * t * t;
            break;
        case 5:
            s = ((6.0f * t - 15.0f) * t + 10.0f) * t * t * t;
            break;
        default:
            break;
        }
        *target = Lerp<T>(frame.start, frame.end, s);
    }

    T Approach(const T& value, const T& end, float dt) const {
        if constexpr (std::is_same_v<T, float>) {
            return value + cuadraticFactor * (end - value) * dt;
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return Vector2(value.x + cuadraticFactor * (end.x - value.x) * dt,
                           value.y + cuadraticFactor * (end.y - value.y) * dt);
        } else if constexpr (std::is_same_v<T, unsigned char>) {
            return ApproachByte(value, end, dt);
        } else {
            return Color(ApproachByte(value.r, end.r, dt), ApproachByte(value.g, end.g, dt),
                         ApproachByte(value.b, end.b, dt), ApproachByte(value.a, end.a, dt));
        }
    }

    // The signed step, truncated toward zero, wraps into the byte.
    unsigned char ApproachByte(unsigned char value, unsigned char end, float dt) const {
        const int difference = static_cast<int>(end) - static_cast<int>(value);
        const unsigned char step =
            math::TruncateToByte(static_cast<float>(difference) * cuadraticFactor * dt);
        return static_cast<unsigned char>((value + step) & 0xFF);
    }

    KeyFrame dummyFrame;
    std::shared_ptr<CallBack> finishCallBack;
    T* target = nullptr;
    unsigned char interpFunction = 0;
    float progress = 0.0f;
    // Rate of the approach easing, per second.
    float cuadraticFactor = 8.0f;
};

extern template class Interpolator<float>;
extern template class Interpolator<Vector2>;
extern template class Interpolator<unsigned char>;
extern template class Interpolator<Color>;

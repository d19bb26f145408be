/*
 * Turns a slot's three progress arrays into JSON and back, under the same member names both ways.
 * Reading checks the kind of an entry before converting it, and a bad one leaves the array's
 * present value, so a partly damaged file still gives a usable slot. The fields empty and path are
 * not stored; they are left to the menu.
 */
#include "foundation/Log.h"
#include "game/ui/SlotSelectionComponent.h"

namespace {

// The kind is tested before conversion because jsoncpp's asBool and asUInt accept some other kinds
// and throw on the rest. A 1 is no bool here, and -1 or 2.5 is no count.
template <class T> bool IsEntryKind(const Json::Value& entry) {
    if constexpr (std::is_same_v<T, bool>)
        return entry.isBool();
    else
        return entry.isUInt();
}

template <class T> T EntryValue(const Json::Value& entry) {
    if constexpr (std::is_same_v<T, bool>)
        return entry.asBool();
    else
        return entry.asUInt();
}

// The first entries of the member into the array; a member that is no array or an entry of the
// wrong kind is left out, warned about once per member when a file is named.
template <class T, std::size_t N>
void ReadArray(const Json::Value& slot, const char* member, std::array<T, N>& out, const std::string& file) {
    const Json::Value& array = slot[member];
    if (array.isNull())
        return;
    bool wrong = !array.isArray();
    if (!wrong) {
        // Both lengths bound the loop. With N = 6, an array of four sets entries 0 to 3 and leaves
        // 4 and 5; in an array of eight the last two are not even checked.
        for (Json::ArrayIndex i = 0; i < array.size() && i < N; ++i) {
            if (IsEntryKind<T>(array[i]))
                out[i] = EntryValue<T>(array[i]);
            else
                wrong = true;
        }
    }
    if (wrong && !file.empty())
        LogLine("WARNING SlotSelectionComponent::LoadSlotFiles: ",
                "\"" + file + "\": \"" + member + "\" holds a value of the wrong kind; it keeps its default.");
}

template <class T, std::size_t N> Json::Value ToArray(const std::array<T, N>& values) {
    Json::Value out(Json::arrayValue);
    for (const T& value : values)
        out.append(value);
    return out;
}

} // namespace

void SlotSelectionComponent::SlotData::Read(const Json::Value& value, const std::string& file) {
    if (!value.isObject())
        return;
    ReadArray(value, "unlocked_levels", unlocked_levels, file);
    ReadArray(value, "bullseyes_taken", bullseyes_taken, file);
    ReadArray(value, "collectibles_taken", collectibles_taken, file);
}

Json::Value SlotSelectionComponent::SlotData::Save() const {
    Json::Value out(Json::objectValue);
    out["unlocked_levels"] = ToArray(unlocked_levels);
    out["bullseyes_taken"] = ToArray(bullseyes_taken);
    out["collectibles_taken"] = ToArray(collectibles_taken);
    return out;
}

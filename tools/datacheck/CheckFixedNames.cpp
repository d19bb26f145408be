// What the program finds by name or by place: a menu's buttons are its first children, in the
// order the keys and the pad walk them; the persistent objects come from the program, never from
// a scene; the second level's scene object is found by its name; the menu's screens assume the
// main camera starts at the origin.
#include "DataCheck.h"

namespace datacheck {
namespace {

// One menu's rule: the children at index 0, 1, 2 and so on must carry these button names in this
// order. Children after the listed ones are free, so decorations belong behind the buttons.
struct MenuButtons {
    const char* archetype;
    const char* holder; // the child that holds the buttons; "" for the root
    std::vector<std::string> buttons;
};

// The order inside a list is the rule itself, so a button added or moved in an archetype must be
// added or moved here as well. "Menu_pause" is the one entry whose buttons sit a level deeper,
// under its child "dummy".
const MenuButtons kMenus[] = {
    {"Menu_main", "", {"play", "htp", "options", "credits", "exit"}},
    {"Menu_options", "", {"volume_up", "volume_down", "fullscreen", "back_to_main"}},
    {"Menu_HTP", "", {"back_to_main"}},
    {"Menu_credits", "", {"back_to_main"}},
    {"Menu_Slot",
     "",
     {"slot_1", "slot_2", "slot_3", "StartNewGame", "Level1", "Level2", "Level3", "Level4", "Level5",
      "Level6", "delete_slot", "back_to_main"}},
    {"Menu_pause",
     "dummy",
     {"resume", "restart_level", "restart_checkpoint", "pause_htp", "volume_up", "volume_down", "fullscreen",
      "return_to_menu"}},
    {"Menu_pause_htp", "", {"back"}},
    {"Menu_confirmation", "", {"yes", "no"}},
};

// Made by the program when first needed, and kept for the whole run.
const std::set<std::string> kPersistent = {"BGSound", "FadingObject", "LoadingScreen"};

// Finds the list of children that should hold the buttons, at the root or inside the holder, then
// compares it with the rule index by index. `key` follows `children` so that reports name the
// place really examined. A menu whose archetype was not loaded is skipped.
void CheckMenuButtons(DataSet& data) {
    for (const MenuButtons& menu : kMenus) {
        const auto found = data.archetypes.find(menu.archetype);
        if (found == data.archetypes.end())
            continue;
        const std::string file = data.archetypePaths[menu.archetype];
        std::string key = "components.ObjectHierarchyComponent.childs";
        const Json::Value* children = &found->second["components"]["ObjectHierarchyComponent"]["childs"];
        if (*menu.holder) {
            const Json::Value* holder = nullptr;
            // Stops at the first child with the holder's name. The key is extended here because
            // the index is known only inside the loop.
            for (Json::ArrayIndex i = 0; i < children->size() && !holder; ++i)
                if ((*children)[i]["Entity"]["name"] == menu.holder) {
                    holder = &(*children)[i];
                    key = Index(key, i) + ".components.ObjectHierarchyComponent.childs";
                }
            if (!holder) {
                data.Fail(file, key, "has no \"" + std::string(menu.holder) + "\" child to hold the buttons");
                continue;
            }
            children = &(*holder)["components"]["ObjectHierarchyComponent"]["childs"];
        }
        for (Json::ArrayIndex i = 0; i < menu.buttons.size(); ++i) {
            // Past the last child the shared null value stands in, and its button name reads as
            // empty. With "yes" as the only child of "Menu_confirmation", index 1 yields ""
            // instead of "no" and is reported as no button.
            const Json::Value& child = i < children->size() ? (*children)[i] : Json::Value::nullSingleton();
            const std::string name = child["components"]["ButtonComponent"]["name"].asString();
            if (name != menu.buttons[i]) {
                data.Fail(file, Index(key, i),
                          (name.empty() ? std::string("no button") : "the button \"" + name + "\"") +
                              " stands where the menu needs its button \"" + menu.buttons[i] +
                              "\": the buttons come first, in the order they are walked");
                // One missing button shifts those behind it, so only the first mismatch is
                // reported. If "Menu_main" lost "htp", index 1 would hold "options", and the
                // indexes after it would be wrong for the same reason.
                break;
            }
        }
    }
}

// Goes through each distinct scene file once and tests the archetype name of its objects against
// both rules: persistent ones must not appear, and the second level's scene object must bear its
// fixed name.
void CheckScenesPlaceNoFixedObjects(DataSet& data) {
    for (const std::string& file : DistinctStateFiles(data, &StateFiles::scene)) {
        const Json::Value* scene = data.Read(file);
        if (!scene)
            continue;
        const Json::Value& objects = (*scene)["objects"];
        for (Json::ArrayIndex i = 0; objects.isArray() && i < objects.size(); ++i) {
            const std::string archetype = objects[i]["archetype"].asString();
            if (kPersistent.count(archetype))
                data.Fail(file, Member(Index("objects", i), "archetype"),
                          "\"" + archetype + "\" is made by the program and lives on: no scene holds it");
            // Having the right archetype is not enough, since the lookup goes by the object's own
            // name; a missing name reads as empty and fails too.
            if (archetype == "Level2Cinematic" &&
                objects[i]["properties"]["CogPath"]["name"].asString() != "Level2Cinematic")
                data.Fail(file, Index("objects", i) + ".properties.CogPath.name",
                          "must be \"Level2Cinematic\": the level finds its scene by that name");
        }
    }
}

// Takes the state "Level16" as the menu. The camera's position can come from the scene's object or
// from its archetype, so both are tested. Without a readable menu scene the function returns early
// and leaves the archetype untested as well.
void CheckMenuCamera(DataSet& data) {
    const StateFiles* menu = FindState(data, "Level16");
    const Json::Value* scene = menu && !menu->scene.empty() ? data.Read(menu->scene) : nullptr;
    if (!scene)
        return;
    // A missing translation passes; anything else must have exactly two elements, both zero. [0,
    // 0] passes, while [0, 0.5] and [0, 0, 0] fail. The size is tested before the elements are
    // read.
    auto atOrigin = [](const Json::Value& translation) {
        return translation.isNull() || (translation.size() == 2 && translation[0u].asFloat() == 0.0f &&
                                        translation[1u].asFloat() == 0.0f);
    };
    const Json::Value& objects = (*scene)["objects"];
    for (Json::ArrayIndex i = 0; objects.isArray() && i < objects.size(); ++i)
        if (objects[i]["archetype"] == "MainCamera" &&
            !atOrigin(objects[i]["properties"]["class TransformComponent"]["Transform"]["translation"]))
            data.Fail(menu->scene,
                      Index("objects", i) + ".properties.class TransformComponent.Transform.translation",
                      "the menu's screens assume \"MainCamera\" starts at the origin");
    // A camera placed without a translation of its own passes the loop above, so the archetype's
    // value is tested here.
    const auto camera = data.archetypes.find("MainCamera");
    if (camera != data.archetypes.end() &&
        !atOrigin(camera->second["components"]["TransformComponent"]["translation"]))
        data.Fail(data.archetypePaths["MainCamera"], "components.TransformComponent.translation",
                  "the menu's screens assume \"MainCamera\" starts at the origin");
}

} // namespace

void CheckFixedNames(DataSet& data) {
    CheckMenuButtons(data);
    CheckScenesPlaceNoFixedObjects(data);
    CheckMenuCamera(data);
}

} // namespace datacheck

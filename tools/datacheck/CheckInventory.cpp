// The inventory holds nothing dead: every class the factory can create is used by some archetype,
// every archetype is placed by a scene, named by other data or made by the program by name, and
// every texture and animation of a table is named by the data or looked up by the program.
#include "DataCheck.h"

#include "objects/Factory.h"

namespace datacheck {
namespace {

// Loaded from their own tables, never part of an object.
const std::set<std::string> kTableClasses = {
    "Animation", "Font",        "LightSpriteLayer", "Program", "RenderToTextureLayer",
    "Shader",    "SpriteLayer", "Texture"};

// The archetypes the program makes or finds by name (and those the design names for the scenes).
const std::set<std::string> kNamedArchetypes = {
    "AllHandmadeParticles",
    "AmbientParticles",
    "ArrowSelectionMenu",
    "BGEnergyMachine",
    "BGSound",
    "Bullseye",
    "CityTilemap",
    "Collectible",
    "ControlTower",
    "DandelionSystem",
    "EnergyCapsule",
    "ExtraPlayer",
    "FadingObject",
    "Failed_Possession_Tail",
    "Level1Cinematic",
    "Level2Cinematic",
    "Level3Cinematic",
    "LevelDataStorage",
    "LevelInitializer",
    "LevelStarting",
    "LoadingScreen",
    "MainMenuRoot",
    "ManaBar",
    "ManaCollectEffect",
    "Menu_HTP",
    "Menu_HideObject",
    "Menu_Slot",
    "Menu_confirmation",
    "Menu_credits",
    "Menu_main",
    "Menu_options",
    "Menu_pause",
    "Menu_pause_htp",
    "Mouse",
    "NextLevelLoader",
    "Possession_Tail",
    "PropReactionSystem",
    "QuellonIntro",
    "Rock_prop",
    "ScreenInsectSystem",
    "Sprite",
    "SpriteAnim",
    "SpriteGlow",
    "SpriteText",
    "StoryRoot",
    "TileMap",
    "Train",
    "Transport",
    "Transport2",
    "Transport3",
    "ability_tree",
    "ability_tree_city",
    "aim_feedback",
    "anim_prop",
    "arrow",
    "arrow_break_particles",
    "arrow_cancel_particles",
    "arrow_collision_particles",
    "arrow_explosion",
    "arrow_mana_explosion",
    "arrow_possess_feedback_particles",
    "arrow_possessing_end_particles",
    "arrow_possessing_particles",
    "arrow_selected_particles",
    "breakable_rock",
    "bug_swarm",
    "bullet",
    "button_fail_particles",
    "checkpoint",
    "checkpoint_city",
    "cinematic_boundings",
    "cloud",
    "color_switch",
    "color_switch_hint",
    "color_switch_manager",
    "control_explain",
    "dash_arrow",
    "dash_end_particles",
    "door",
    "drone_die_particles",
    "earthquake_particles",
    "enemy_drone",
    "enemy_patroler",
    "enemy_shield",
    "energy_capsules",
    "entrance_gate",
    "explosive_arrow",
    "final_machine",
    "final_machine_prop",
    "flicker_lamp",
    "floating_rock",
    "floating_ship",
    "fluid_pipe",
    "forest_background",
    "gear",
    "glass_barrier",
    "glass_break_particles",
    "grass_tuft",
    "item_unlock_particles",
    "item_unlocker",
    "item_unlocker_hidden",
    "landing_particles",
    "mana_arrow",
    "mana_dropper",
    "mana_dropper_city",
    "mana_orb",
    "map_sign_level4",
    "map_sign_level5",
    "menu_backdrop",
    "menu_ships",
    "menu_smoke_particles",
    "mini_prop_reaction_particles",
    "moving_platform",
    "moving_platform_city",
    "not_enough_mana_particles",
    "particle_prop",
    "path",
    "path_node",
    "patroler_spark_particles1",
    "patroler_spark_particles2",
    "player_die_explosion",
    "player_die_flash",
    "posses_fail_end_particles",
    "red_davide",
    "segment_show",
    "shoot_particles",
    "spark_emitter",
    "sticky_arrow",
    "switch",
    "switch_city",
    "switch_final",
    "torture_machine",
    "torture_machine_particles",
    "trampilla",
    "wall_enemy",
    "wall_enemy_destroyer",
    "wall_enemy_spawner",
    "zz_dandelion",
    "zz_level_insect",
    "zz_screen_insect",
};

// The textures and animations the program asks for by name; a glow ("<name>_glow") goes with
// the texture it glows for.
const std::set<std::string> kNamedResources = {
    "1_Panel",
    "2_Panel",
    "3_Panel",
    "4_Panel",
    "All_Handmade_from_scratch",
    "ArrowSelection_Buttons_Controller",
    "ArrowSelection_Buttons_Keyboard",
    "Back",
    "Base_Panel_Off",
    "Base_Panel_On",
    "Break_Prop_2",
    "Button_Blue",
    "Button_Green",
    "Button_Orange",
    "Button_Red",
    "Crawler_Crawl",
    "DandelionGlow",
    "DandelionGlowImpulse",
    "Drone_Die",
    "Drone_Idle",
    "ExtraPlayer_Idle",
    "ExtraPlayer_Idle_Aim",
    "ExtraPlayer_Idle_Aim_Dark",
    "ExtraPlayer_Idle_Dark",
    "ExtraPlayer_Run",
    "ExtraPlayer_Run_Dark",
    "Fluid_Down1",
    "Fluid_Down2",
    "Fluid_Flow1",
    "Fluid_Flow2",
    "Fluid_Up1",
    "Fluid_Up2",
    "Front",
    "La_Piedra",
    "La_Piedra_Dark",
    "Logo_Tarvesh",
    "Patroler_Die",
    "Patroler_Idle",
    "Patroler_Walk",
    "Patroler_top",
    "Patroler_top_shoot",
    "Player_Die_Back",
    "Player_Die_Front",
    "Player_Idle",
    "Player_Idle_Aim",
    "Player_Jump",
    "Player_Land",
    "Player_Run",
    "Player_bot",
    "Player_top",
    "Player_top_release",
    "PressSpace_Highlighted",
    "PressSpace_UnHighlighted",
    "PressStart_Highlighted",
    "PressStart_UnHighlighted",
    "Slot1_SelectedHighlight",
    "Slot2_SelectedHighlight",
    "Slot3_SelectedHighlight",
    "Thanks_for_playing",
    "Transport_menu",
    "Wall_Particle",
    "Yondrel_LOGO",
    "ability_tree",
    "arrow",
    "arrow_icon_bar",
    "arrow_icon_menu",
    "arrow_menu_highlight",
    "back_to_main_confirmation_menu_bg",
    "bg_far",
    "bg_mid",
    "bg_near",
    "bg_sky",
    "checkpoint_raise",
    "city_ability_tree",
    "city_mask_tiles",
    "city_platform_big",
    "city_platform_small",
    "dandelion_idle",
    "dandelion_impulse",
    "dash_arrow",
    "dash_arrow_icon_bar",
    "dash_arrow_icon_menu",
    "delete_slot_confirmation_menu_bg",
    "door_city",
    "enemy_view_range",
    "explain_2",
    "explain_4",
    "explosive_arrow",
    "explosive_arrow_icon_bar",
    "explosive_arrow_icon_menu",
    "game_exit_confirmation_menu_bg",
    "lamp",
    "level_restart_confirmation_menu_bg",
    "loading_spinner",
    "lookout_sign",
    "machine_front_broken_eye",
    "mana_arrow",
    "mana_arrow_icon_bar",
    "mana_arrow_icon_menu",
    "moving_platform_big",
    "moving_platform_inactive_big",
    "moving_platform_inactive_small",
    "moving_platform_small",
    "quellon_intro_arrow",
    "restart_from_check_confirmation_menu_bg",
    "sticky_arrow",
    "sticky_arrow_icon_bar",
    "sticky_arrow_icon_menu",
    "tile_fill",
    "tileset",
};

// Every string of the value but the names of entities (which are not references).
void CollectStrings(const Json::Value& value, const std::string& member, std::set<std::string>& strings) {
    // `member` is the name under which the value sits, and decides whether a string counts. Array
    // items are passed the array's own member name, so strings in a list under "name" are left out
    // too.
    if (value.isString()) {
        // An entity's own name would otherwise make it look referenced: an archetype holds its
        // name under "Entity", and that is no use of anything.
        if (member != "name")
            strings.insert(value.asString());
    } else if (value.isArray()) {
        for (const Json::Value& item : value)
            CollectStrings(item, member, strings);
    } else if (value.isObject()) {
        for (const std::string& name : value.getMemberNames())
            CollectStrings(value[name], name, strings);
    }
}

// Gathers the member names found in the loaded archetypes, then looks for the factory's class
// names among them. Component sections are keyed by class name, which is why member names and not
// string values are collected. The position of a name is ignored, so a match at any depth that
// Walk reports counts as a use.
void CheckClassesUsed(DataSet& data) {
    std::set<std::string> keys;
    for (const auto& [name, archetype] : data.archetypes)
        Walk(archetype, "", "",
             [&](const Json::Value&, const std::string&, const std::string& member) { keys.insert(member); });
    // Classes with tables of their own are exempt, as no archetype is expected to hold them. A new
    // class of that sort has to be added to kTableClasses or it is reported here.
    for (const std::string& name : Factory::CreatorNames())
        if (!kTableClasses.count(name) && !keys.count(name))
            data.Fail("data\\load\\archetypes.json", "Archetypes",
                      "no archetype uses the registered class \"" + name + "\"");
}

// An archetype passes in one of three ways: a scene places it, kNamedArchetypes lists it, or
// another archetype mentions its name in a string. The cheap set lookups come first, and the
// search through the other archetypes runs only for names that fail both.
void CheckArchetypesUsed(DataSet& data, const std::vector<std::string>& scenes) {
    std::set<std::string> placed;
    for (const std::string& scene : scenes)
        if (const Json::Value* value = data.Read(scene))
            Walk(*value, "", "", [&](const Json::Value& item, const std::string&, const std::string& member) {
                // From scenes, only strings under "archetype" count as placing something. The same
                // word under another member, such as an object's name, does not.
                if (member == "archetype" && item.isString())
                    placed.insert(item.asString());
            });
    // Iterates over the name list by index, not over the loaded archetypes, so that the report can
    // point at the entry in the list.
    for (Json::ArrayIndex i = 0; i < data.archetypeNames.size(); ++i) {
        const std::string& name = data.archetypeNames[i];
        if (placed.count(name) || kNamedArchetypes.count(name))
            continue;
        bool named = false;
        // Collects the strings of one archetype at a time and stops at the first that mentions the
        // name. The test is for a direct mention and does not follow chains: if two archetypes
        // name each other and nothing else names them, both pass.
        for (auto other = data.archetypes.begin(); other != data.archetypes.end() && !named; ++other) {
            std::set<std::string> strings;
            // The archetype's own data is left out, because mentioning itself does not make it
            // used. The set is new on each turn, so for that turn it stays empty and `named` stays
            // false.
            if (other->first != name)
                CollectStrings(other->second, "", strings);
            named = strings.count(name) != 0;
        }
        if (!named)
            data.Fail("data\\load\\archetypes.json", Index("Archetypes", i),
                      "\"" + name + "\" is placed by no scene, named by no other data and made by no code");
    }
}

// Works in two passes: first it gathers the names in use from the program's list, archetypes,
// scenes, layers and animations, then it tests the table entries against them. The gathering must
// be finished first, since an animation in one table may use a texture listed in another.
void CheckEntriesNamed(DataSet& data, const std::vector<std::string>& scenes) {
    // A copy, because names from the data are added to it below. Textures and animations share
    // this one set, so a name found for either covers both.
    std::set<std::string> named = kNamedResources;
    for (const auto& [name, archetype] : data.archetypes)
        CollectStrings(archetype, "", named);
    // Here the scenes' strings are taken from any member except "name", because a texture or
    // animation may be mentioned under many different members.
    for (const std::string& scene : scenes)
        if (const Json::Value* value = data.Read(scene))
            CollectStrings(*value, "", named);
    // The file is read only if it exists, so a data set without layers simply adds no names.
    if (const Json::Value* layers =
            Exists("data\\load\\layers.json") ? data.Read("data\\load\\layers.json") : nullptr)
        CollectStrings(*layers, "", named);
    // An animation vouches for its texture even if the animation itself is unused; its own name is
    // not added here. For an unused animation "a" on texture "t", the texture passes and "a" is
    // still reported below, unless something else names it.
    for (const std::string& table : data.textureTables)
        if (const Json::Value* value = Exists(table) ? data.Read(table) : nullptr)
            for (const Json::Value& animation : (*value)["Animations"]["Animation"])
                named.insert(animation["texturemap"].asString());
    const std::string glow = "_glow";
    // Accepts a name in the set, or a glow whose base name is in it. For "lamp_glow" the last five
    // characters match the suffix, and the remaining "lamp" is looked up. One suffix is removed,
    // not several.
    auto isNamed = [&](const std::string& name) {
        // The length test must come first: for a name shorter than the suffix the subtraction
        // would wrap around and compare would throw. Being strict, it also keeps a bare "_glow"
        // from being looked up as an empty name.
        const bool isGlow =
            name.size() > glow.size() && name.compare(name.size() - glow.size(), glow.size(), glow) == 0;
        return named.count(name) || (isGlow && named.count(name.substr(0, name.size() - glow.size())));
    };
    // A table listed but absent is passed over here, as it was during the gathering, and so is one
    // that gives no value.
    for (const std::string& table : data.textureTables) {
        const Json::Value* value = Exists(table) ? data.Read(table) : nullptr;
        if (!value)
            continue;
        // A texture entry is an array with its name as the first element, while an animation entry
        // below is an object with a "name" member.
        const Json::Value& textures = (*value)["Textures"]["Texture"];
        // The isArray test lets a table without textures pass with no turns of the loop, and keeps
        // other kinds of value from being indexed by number.
        for (Json::ArrayIndex i = 0; textures.isArray() && i < textures.size(); ++i)
            if (!isNamed(textures[i][0u].asString()))
                data.Fail(table, Index("Textures.Texture", i),
                          "\"" + textures[i][0u].asString() +
                              "\" is named by no data and asked for by no code");
        // An animation's name must come from the gathered strings or the program's list; standing
        // in the table is not a use. An entry without a name reads as empty.
        const Json::Value& animations = (*value)["Animations"]["Animation"];
        for (Json::ArrayIndex i = 0; animations.isArray() && i < animations.size(); ++i)
            if (!isNamed(animations[i]["name"].asString()))
                data.Fail(table, Index("Animations.Animation", i),
                          "\"" + animations[i]["name"].asString() + "\" is played by no data and no code");
    }
}

} // namespace

// The list of scenes is built once and shared by the two checks that need it; the class check
// looks at archetypes alone. The three checks do not depend on one another, so their order affects
// only the order of the reports.
void CheckInventory(DataSet& data) {
    const std::vector<std::string> scenes = DistinctStateFiles(data, &StateFiles::scene);
    CheckClassesUsed(data);
    CheckArchetypesUsed(data, scenes);
    CheckEntriesNamed(data, scenes);
}

} // namespace datacheck

#!/usr/bin/python3
"""Writes the main menu: the archetypes of its root, its five screens, the confirmation window,
the dimming overlay and the backdrop under data/archetypes/, and its scene
data/scenes/main_menu.json.

The screens lie around the main one ("Menu_main" at the origin): the options above, the save
slots below, how to play to the right and the credits to the left. Every screen's buttons come
first among its children, in the order keys and the stick step through them."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixelart  # noqa: E402

WHITE = {"r": 255, "g": 255, "b": 255, "a": 255}
MENU_LAYER = "MenuLayer"
BUTTON_SIZE = [320, 80]
# Above the screens' pictures; the window and its overlay sit higher still (98 and up).
BUTTON_Z = 10


def transform(translation=(0, 0), scale=(1, 1)):
    return {"translation": list(translation), "scale": list(scale), "orientation": 0}


def renderable(texture, z_order, layer=MENU_LAYER, color=None, visible=True, pickable=False,
               mesh="Quad", program="Simple"):
    return {
        "Component": {"active": True}, "sprite_layer": layer, "mesh": mesh, "program": program,
        "texture": texture, "z_order": z_order, "color": dict(color or WHITE), "visible": visible,
        "pickable": pickable, "blend_mode": 0, "flip_texture": 0, "transform": transform(),
    }


def entity(name, components, position=(0, 0), scale=(1, 1), children=None, persistent=False):
    out = {"Entity": {"name": name, "persistent": persistent},
           "components": {"TransformComponent": transform(position, scale)}}
    out["components"].update(components)
    if children is not None:
        out["components"]["ObjectHierarchyComponent"] = {"childs": children}
    return out


def button(menu, name, position, z_order=BUTTON_Z):
    return entity(name, {
        "RenderableComponent": renderable("btn_" + name, z_order, pickable=True),
        "ButtonComponent": {"belonging_menu": menu, "name": name, "highlight_texture": "btn_%s_hl" % name,
                            "unhighlight_texture": "btn_" + name},
    }, position, BUTTON_SIZE)


def sprite(name, texture, position, scale, z_order, visible=True, color=None):
    return entity(name, {"RenderableComponent": renderable(texture, z_order, color=color, visible=visible)},
                  position, scale)


def text(name, words, position, z_order=5, visible=True, size=1, color=None):
    return entity(name, {"SpriteTextComponent": {
        "RenderableComponent": renderable("", z_order, color=color, visible=visible, mesh="Text", program="Text"),
        "text": words, "font_name": "DejaVuSans"}}, position, (size, size))


def glow(name, texture, position, scale, z_order):
    return entity(name, {"GlowRenderableComponent": {
        "RenderableComponent": renderable(texture, z_order, visible=False), "render_glow": False,
        "glow_in_front": True, "time_interp_min": 0.6, "time_interp_max": 1.0}}, position, scale)


def screen(name, position, children):
    return entity(name, {}, position, children=children)


def panel(size=(800, 600)):
    return sprite("menu_panel", "menu_panel", (0, 0), size, 1)


def main_screen():
    # Two columns below the logo: the view is only 720 high.
    return screen("Menu_main", (0, 0), [
        button("main_menu", "play", (0, -10)),
        button("main_menu", "htp", (-170, -110)),
        button("main_menu", "options", (170, -110)),
        button("main_menu", "credits", (-170, -210)),
        button("main_menu", "exit", (170, -210)),
    ])


def sound_bar(position, scale):
    return entity("SoundBar", {
        "LifeBarRenderableComponent": {
            "RenderableComponent": dict(renderable("sound_bar_fill", BUTTON_Z, pickable=True), program="Bar"),
            "back_texture": "sound_bar_back", "bar_texture": "sound_bar_fill", "front_texture": "sound_bar_front",
            "render_back_texture": True, "render_front_texture": True, "interpolate_percentage": False,
            "interpolation_time": 0, "vertical_percentage": False},
        "SoundBarLogicComponent": {},
    }, position, scale)


def options_screen():
    bar = sound_bar((0, 120), (384, 48))
    return screen("Menu_options", (0, 1400), [
        button("options_menu", "volume_up", (180, 20)),
        button("options_menu", "volume_down", (-180, 20)),
        button("options_menu", "fullscreen", (0, -90)),
        button("options_menu", "back_to_main", (0, -240)),
        bar,
        sprite("options_title", "menu_title_options", (0, 250), (480, 80), 5),
        panel(),
    ])


HOW_TO_PLAY = [
    "Walk with A and D, jump with Space (pad: left stick and A).",
    "Hold the right mouse button to aim, click the left one to shoot.",
    "Tab changes the arrow; 1 to 4 pick one of the four quick arrows.",
    "E possesses an enemy struck by a mana arrow; S leaves it.",
    "Dash arrows carry you where they land: mind the barriers.",
    "Esc (pad: Start) pauses the game.",
]

CREDITS = [
    "Design, code and pictures: the Quellon team",
    "Engine: our own, on SDL2, OpenGL, FreeType and JsonCpp",
    "Fonts: DejaVu",
    "Sounds and music: made with sox and a small sequencer",
    "Thank you for playing!",
]


def lines(prefix, words, top, step):
    return [text("%s_%d" % (prefix, i + 1), line, (-360, top - step * i), size=0.6) for i, line in enumerate(words)]


def htp_screen():
    return screen("Menu_HTP", (2400, 0), [button("htp_menu", "back_to_main", (0, -270))]
                  + [sprite("htp_title", "menu_title_htp", (0, 270), (480, 80), 5)]
                  + lines("htp_line", HOW_TO_PLAY, 170, 48) + [panel()])


def credits_screen():
    return screen("Menu_credits", (-2400, 0), [button("credits_menu", "back_to_main", (0, -270))]
                  + [sprite("credits_title", "menu_title_credits", (0, 270), (480, 80), 5)]
                  + lines("credits_line", CREDITS, 170, 48) + [panel()])


# Levels in two rows of three; each shows its bullseyes and its collectible below its button.
LEVEL_COLUMNS = [-360, 0, 360]
LEVEL_ROWS = [70, -110]


def level_place(n):
    return LEVEL_COLUMNS[(n - 1) % 3], LEVEL_ROWS[(n - 1) // 3]


def slot_screen():
    buttons = [button("slot_menu", "slot_%d" % n, (x, 200)) for n, x in zip((1, 2, 3), LEVEL_COLUMNS)]
    buttons.append(button("slot_menu", "StartNewGame", (0, 30)))
    buttons += [button("slot_menu", "Level%d" % n, level_place(n)) for n in range(1, 7)]
    buttons += [button("slot_menu", "delete_slot", (-200, -280)), button("slot_menu", "back_to_main", (200, -280))]
    feedback = []
    for n in range(1, 7):
        x, y = level_place(n)
        feedback.append(text("bullseye_text_%d" % n, "0/0", (x - 70, y - 72), visible=False))
        feedback.append(sprite("BullseyeIcon_%d" % n, "slot_bullseye_icon", (x - 110, y - 64), (48, 48), 5,
                               visible=False))
        orb = sprite("SlotMenuCollectibleFeedback_%d" % n, "slot_orb_icon", (x + 100, y - 64), (48, 48), 6,
                     visible=False)
        orb["components"]["ObjectHierarchyComponent"] = {"childs": [
            glow("CollectibleTakenFeedback_orb_light", "slot_orb_light", (0, 0), (1.5, 1.5), 5)]}
        feedback.append(orb)
    return screen("Menu_Slot", (0, -1400), buttons + feedback + [
        sprite("slot_title", "menu_title_slots", (0, 300), (480, 80), 5), panel((1200, 640))])


def confirmation_window():
    return entity("Menu_confirmation", {}, children=[
        button("confirmation_menu", "yes", (-150, -50), 100),
        button("confirmation_menu", "no", (150, -50), 100),
        sprite("background", "", (0, 0), (640, 240), 99),
    ])


# With the program's 1.5 times it covers all five screens, wherever the camera is.
HIDE_SIZE = (4100, 2400)


def hide_object():
    # Dimming runs FadeOut (to color_from): so the dark colour is color_from.
    dark = {"r": 0, "g": 0, "b": 0, "a": 160}
    clear = {"r": 0, "g": 0, "b": 0, "a": 0}
    return entity("Menu_HideObject", {
        "RenderableComponent": renderable("", 98, color=dark, visible=False),
        "FadingComponent": {"color_from": dark, "color_to": clear, "interp_time": 0.3},
    }, scale=HIDE_SIZE)


def main_menu_root():
    return entity("MainMenuRoot", {
        "MenuComponent": {"sprite_layer": MENU_LAYER, "camera_interp_time": 0.8, "confirm_window_interp_time": 0.4,
                          "main_menu_buttons_alpha_interp_time": 1.0, "joystick_input_cd": 0.25},
        "SoundComponent": {"my_volume": 1.0, "sounds": [{"name": "Click", "volume": 0.8},
                                                        {"name": "Highlight", "volume": 0.6}]},
        "SlotSelectionComponent": {},
    })


# The pause menu, drawn over the level through the HUD's camera: two columns of buttons, the
# volume bar under the right one and the level's progress under the left one.
PAUSE_LEFT = ["resume", "restart_level", "restart_checkpoint", "pause_htp"]
PAUSE_RIGHT = ["volume_up", "volume_down", "fullscreen", "return_to_menu"]
PAUSE_ROWS = [150, 50, -50, -150]


def pause_menu():
    buttons = [button("pause_menu", name, (-200, y)) for name, y in zip(PAUSE_LEFT, PAUSE_ROWS)]
    buttons += [button("pause_menu", name, (200, y)) for name, y in zip(PAUSE_RIGHT, PAUSE_ROWS)]
    orb = glow("CollectibleTakenFeedback", "slot_orb_icon", (-80, -245), (48, 48), 6)
    orb["components"]["GlowRenderableComponent"]["RenderableComponent"]["visible"] = True
    orb["components"]["ObjectHierarchyComponent"] = {"childs": [
        glow("CollectibleTakenFeedback_orb_light", "slot_orb_light", (0, 0), (1.5, 1.5), 5)]}
    return entity("Menu_pause", {
        "MenuComponent": {"sprite_layer": MENU_LAYER, "camera_interp_time": 0.8, "confirm_window_interp_time": 0.4,
                          "joystick_input_cd": 0.25},
        "PauseGameComponent": {},
        "SoundComponent": {"my_volume": 1.0, "sounds": [{"name": "Click", "volume": 0.8},
                                                        {"name": "Highlight", "volume": 0.6}]},
    }, (0, -1000), children=[
        entity("dummy", {}, children=buttons + [sound_bar((200, -245), (320, 40))]),
        sprite("pause_panel", "menu_panel", (0, -20), (960, 600), 1),
        sprite("pause_bullseye_icon", "slot_bullseye_icon", (-330, -245), (48, 48), 5),
        text("BullseyesTaken", "0/0", (-280, -252), size=0.8),
        orb,
        sprite("pause_title", "menu_title_paused", (0, 300), (480, 80), 5),
    ])


def fading_to_opaque(out):
    """Gives an archetype's renderable a start hidden and a fade from clear to opaque."""
    components = out["components"]
    components["RenderableComponent"]["visible"] = False
    components["FadingComponent"] = {"color_from": {"r": 255, "g": 255, "b": 255, "a": 0},
                                     "color_to": dict(WHITE), "interp_time": 0.3}
    return out


def pause_htp_page():
    # Nothing else hides the page: its fades show it and take it away.
    return entity("Menu_pause_htp", {}, children=[
        fading_to_opaque(button("pause_htp", "back", (0, -250), 60)),
        fading_to_opaque(sprite("htp_page", "pause_htp_page", (0, 0), (960, 600), 50)),
    ])


ARCHETYPES = {
    "MainMenuRoot": main_menu_root,
    "Menu_main": main_screen,
    "Menu_options": options_screen,
    "Menu_HTP": htp_screen,
    "Menu_credits": credits_screen,
    "Menu_Slot": slot_screen,
    "Menu_confirmation": confirmation_window,
    "Menu_HideObject": hide_object,
    "Menu_pause": pause_menu,
    "Menu_pause_htp": pause_htp_page,
}


def backdrop_archetype():
    out = sprite("menu_backdrop", "menu_backdrop", (0, 0), (1280, 720), 0)
    out["components"]["RenderableComponent"]["sprite_layer"] = "ForestLayer"
    return out


def scene():
    """The main menu's objects with their ids; the screens keep their archetypes' places."""
    objects = []

    def add(ident, archetype, name, properties=None):
        record = {"CogPath": {"name": name, "id": ident}}
        record.update(properties or {})
        objects.append({"archetype": archetype, "properties": record})

    def at(x, y):
        return {"class TransformComponent": {"Transform": {"translation": [x, y]}}}

    def path(ident, name, nodes):
        add(ident, "path", name, {"class PathComponent": {"nodes": [
            {"archetype": "path_node", "properties": at(x, y)} for x, y in nodes]}})

    add(1, "MainCamera", "MainCamera")
    add(2, "HUDCamera", "HUDCamera")
    add(3, "menu_backdrop", "menu_backdrop")
    add(4, "MainMenuRoot", "MainMenuRoot")
    for ident, name in enumerate(["Menu_main", "Menu_options", "Menu_HTP", "Menu_credits", "Menu_Slot"], 5):
        add(ident, name, name)
    add(10, "QuellonIntro", "QuellonIntro", dict(at(0, 200), **{"class QuellonIntroComponent": {"is_main_menu": True}}))
    # The credits train crosses the credits screen below its texts, drawn through the menu's camera.
    path(11, "credits_train_path", [(-3300, -150), (-1500, -150)])
    add(12, "Train", "Train", dict(at(-3300, -150), **{
        "class TrainComponent": {"path_object": {"name": "credits_train_path", "id": 11},
                                 "time_to_spawn_min": 4, "time_to_spawn_max": 8},
        "class RenderableComponent": {"layer_name": "ObjectsLayer"}}))
    routes = [[(-900, 330), (900, 300)], [(900, 250), (-900, 290)], [(-900, 1650), (900, 1620)],
              [(900, 1700), (-900, 1660)], [(1500, 320), (3300, 280)]]
    add(13, "menu_ships", "menu_ships", dict(at(0, 0), **{"class MenuMovingShipsComponent": {
        "path_%d" % i: {"name": "menu_ship_route_%d" % i, "id": 14 + i} for i in range(5)}}))
    for i, nodes in enumerate(routes):
        path(14 + i, "menu_ship_route_%d" % i, nodes)
    add(19, "menu_smoke_particles", "menu_smoke_particles", at(-500, -360))
    add(20, "menu_smoke_particles", "menu_smoke_particles", at(500, -360))
    return {"objects": objects}


def main():
    for name, make in ARCHETYPES.items():
        print("wrote", os.path.relpath(pixelart.write_json("archetypes/%s.json" % name, make())))
    print("wrote", os.path.relpath(pixelart.write_json("archetypes/menu_backdrop.json", backdrop_archetype())))
    print("wrote", os.path.relpath(pixelart.write_json("scenes/main_menu.json", scene())))


if __name__ == "__main__":
    main()

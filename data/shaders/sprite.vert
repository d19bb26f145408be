#version 330 core
// Sprites and sprite-sheet cells: "flip_texture" bit 0 mirrors u, bit 1 mirrors v, then
// "anim_mtx" picks the cell.
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;

uniform mat4 proj_mtx;
uniform mat3 obj_mtx;
uniform mat3 anim_mtx;
uniform int flip_texture;

out vec4 vertex_color;
out vec2 vertex_uv;

void main() {
    gl_Position = proj_mtx * vec4((obj_mtx * vec3(position, 1.0)).xy, 0.0, 1.0);
    vec2 flipped = uv;
    if ((flip_texture & 1) != 0)
        flipped.x = 1.0 - flipped.x;
    if ((flip_texture & 2) != 0)
        flipped.y = 1.0 - flipped.y;
    vertex_uv = (anim_mtx * vec3(flipped, 1.0)).xy;
    vertex_color = color;
}

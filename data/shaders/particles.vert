#version 330 core
// Instanced particles: the unit quad scaled and turned per instance, then through the view.
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 placement; // x, y, scale x, scale y
layout(location = 4) in float rotation; // degrees
layout(location = 5) in vec4 instance_color;

uniform mat4 proj_mtx;
uniform mat3 obj_mtx;

out vec4 vertex_color;
out vec2 vertex_uv;

void main() {
    float angle = radians(rotation);
    vec2 scaled = position * placement.zw;
    vec2 turned = vec2(scaled.x * cos(angle) - scaled.y * sin(angle), scaled.x * sin(angle) + scaled.y * cos(angle));
    vec2 world = placement.xy + turned;
    gl_Position = proj_mtx * vec4((obj_mtx * vec3(world, 1.0)).xy, 0.0, 1.0);
    vertex_color = instance_color;
    vertex_uv = uv;
}

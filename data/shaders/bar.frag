#version 330 core
// A sprite cut at a fraction: along u ("use_x" 1) or upwards along v ("use_x" 0).
in vec4 vertex_color;
in vec2 vertex_uv;

uniform vec4 obj_color;
uniform sampler2D tex_1;
uniform int has_texture;
uniform vec2 partial_texture_percentages;
uniform int use_x;

out vec4 frag_color;

void main() {
    if (use_x != 0 && vertex_uv.x > partial_texture_percentages.x)
        discard;
    if (use_x == 0 && 1.0 - vertex_uv.y > partial_texture_percentages.y)
        discard;
    vec4 texel = has_texture != 0 ? texture(tex_1, vertex_uv) : vec4(1.0);
    frag_color = vertex_color * obj_color * texel;
}

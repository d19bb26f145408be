#version 330 core
// "use_red" 1, the tile-map fill: tex_1 over the (texture_u_start, texture_v_start) to
// (texture_u, texture_v) window, masked by the red of tex_2 with v upwards. "use_red" 0: tex_1
// scaled by (texture_u, texture_v), masked by the alpha of tex_2 at the same uv. The fill sets no
// "obj_color" of its own, so it is drawn as its texture is.
in vec4 vertex_color;
in vec2 vertex_uv;

uniform vec4 obj_color;
uniform sampler2D tex_1;
uniform sampler2D tex_2;
uniform int has_texture;
uniform int use_red;
uniform float texture_u_start;
uniform float texture_v_start;
uniform float texture_u;
uniform float texture_v;

out vec4 frag_color;

void main() {
    vec4 color;
    if (use_red != 0) {
        vec2 start = vec2(texture_u_start, texture_v_start);
        vec2 uv = mix(start, vec2(texture_u, texture_v), vertex_uv);
        color = texture(tex_1, uv);
        color.a *= texture(tex_2, vec2(vertex_uv.x, 1.0 - vertex_uv.y)).r;
        frag_color = vertex_color * color;
    } else {
        vec2 uv = vertex_uv * vec2(texture_u, texture_v);
        color = texture(tex_1, uv);
        color.a *= texture(tex_2, uv).a;
        frag_color = vertex_color * obj_color * color;
    }
}

/*
 * Holds the GLSL ES sources for the passes that draw meshes, shadow depth, sky, billboards, UI and
 * the final copy, and turns a vertex and fragment pair into a linked program. A pair is joined by
 * name: what the vertex stage writes as `out` must match the fragment stage's `in` in type and
 * name, or linking fails. Attribute locations are fixed in the sources, so vertex array setups
 * must use the same numbers. Each raw string starts with `#version` directly after its opening
 * bracket, because GLSL ES accepts nothing, not even a newline, before that directive.
 */
#include "engine/render/GlShaders.h"

#include <vector>

#include <GLES3/gl3.h>

namespace engine::render::shaders {

// Instanced meshes: attributes 0-3 per vertex, 4-8 per instance (world matrix columns, tint).
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec2 uUvScale;
uniform float uNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Cofactor matrix: the inverse transpose up to scale, so stretched limbs keep true normals.
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = cof * aNormal;
    if (dot(m[0], cross(m[1], m[2])) < 0.0) n = -n;
    n = normalize(n);
    vNormal = n;
    vWorld = world.xyz;
    vUv = aUv * uUvScale;
    vColor = aColor * iTint;
    vShadow = uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as lit, so the map's border casts nothing. With strength
// 0.6, a fully shadowed face keeps 0.4 of its direct light, while the highlight goes out
// completely. Normals flip on back faces so both sides of thin geometry are lit. Unlit surfaces
// skip the lighting but still take emission and fog. Fog is squared to come in slowly: with a
// range of 10 to 50, distance 30 gives 0.5 and blends 0.25; the 0.001 floor keeps an empty range
// from dividing by zero.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uUseTexture;
uniform float uLit;
uniform float uSpecular;
uniform float uRim;
uniform float uReceiveShadows;
uniform float uAlphaCutoff;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

float shadowVisibility() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Four filtered taps: soft edges without a blur pass.
    float s = 0.0;
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.6, -0.6) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.6, -0.6) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.6, 0.6) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.6, 0.6) * uShadowTexel, p.z));
    return s * 0.25;
}

void main() {
    vec4 base = uColor * vColor;
    if (uUseTexture > 0.5) base *= texture(uTexture, vUv);
    if (base.a < uAlphaCutoff) discard;
    vec3 rgb = base.rgb;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPos - vWorld);
        float ndl = dot(n, uToLight);
        float visible = uReceiveShadows > 0.5 ? shadowVisibility() : 1.0;
        // Direct light fades in shadow by the light's strength; faces turned away get none.
        float direct = max(ndl, 0.0) * mix(1.0, visible, uShadowStrength);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        vec3 lighting = ambient + uLightColor * direct;
        vec3 h = normalize(uToLight + v);
        float highlight = pow(max(dot(n, h), 0.0), 40.0) * uSpecular * visible * step(0.0, ndl);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRim;
        rgb = base.rgb * lighting + uLightColor * highlight + vec3(rim) * (0.35 + 0.65 * visible);
    }
    rgb += uEmission;
    float dist = length(vWorld - uCameraPos);
    float fog = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, fog * fog);
    fragColor = vec4(rgb, base.a);
}
)";

// Position and matrix columns sit at the same locations as in kMeshVertex, so one mesh and
// instance layout can feed both programs. Move them together.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)";

// No colour is written; depth comes from rasterisation alone. The pair reads neither texture nor
// alpha, so whatever is drawn with it casts its full triangles.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A full-screen triangle behind everything; colour by the view ray's height.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel to the far plane and takes the direction from the camera. The zenith colour
// is reached at dir.y 0.625, and rays below the horizon clamp to the horizon colour. The square
// root speeds up the change near the horizon: dir.y 0.1 gives t 0.16 and a blend of 0.4.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float t = clamp(dir.y * 1.6, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uZenith, sqrt(t)), 1.0);
}
)";

// Corners are expected in -0.5 to 0.5, which makes iPosSize.w the full edge length: size 2 puts
// corner 0.5 one unit from the centre. The turn, in radians, happens in the camera's plane, while
// vUv keeps the unturned corner so the shape rotates with its quad.
const char* const kBillboardVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec2 iRotShape;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vUv;
out vec4 vColor;
flat out float vShape;
void main() {
    float c = cos(iRotShape.x), s = sin(iRotShape.x);
    vec2 r = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
    vec3 world = iPosSize.xyz + (uCamRight * r.x + uCamUp * r.y) * iPosSize.w;
    vUv = aCorner + 0.5;
    vColor = iColor;
    vShape = iRotShape.y;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Here d is 0 at the centre, 1 at the middle of an edge and about 1.41 in a corner, so puffs and
// sparks fade out inside the quad. A spark at d 0.5 has alpha 0.25.
const char* const kBillboardFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in float vShape;
out vec4 fragColor;
void main() {
    float a = 1.0;
    float d = length(vUv - 0.5) * 2.0;
    if (vShape < 0.5) a = 1.0 - smoothstep(0.2, 1.0, d);        // soft puff
    else if (vShape < 1.5) a = 1.0;                              // card (paper bits)
    else a = pow(max(1.0 - d, 0.0), 2.0);                        // spark: bright core
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Screen-space quads and signed-distance text in one program (mode 0 image, 1 text).
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vParams = aParams;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The if chain stands in for a sampler array, which GLSL ES 3.00 can index only with constants;
// its four samplers must agree with kUiTextureSlots. For text, params.y is the fill edge and
// params.z the outline edge, compared with the distance in alpha. With y 0.5, z 0.3 and w 0.02, a
// distance of 0.4 shows pure outline. Taking w from fwidth keeps edges similarly soft at any text
// size, and its minimum stops smoothstep from getting two equal edges, which is undefined.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vParams;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
out vec4 fragColor;
void main() {
    // params.w picks one of the batch's textures, so pictures and text share a draw.
    vec4 t;
    if (vParams.w < 0.5) t = texture(uTexture0, vUv);
    else if (vParams.w < 1.5) t = texture(uTexture1, vUv);
    else if (vParams.w < 2.5) t = texture(uTexture2, vUv);
    else t = texture(uTexture3, vUv);
    if (vParams.x < 0.5) {
        fragColor = t * vColor;
        return;
    }
    float d = t.a;
    float w = max(fwidth(d) * 0.7, 0.004);
    float fill = smoothstep(vParams.y - w, vParams.y + w, d);
    float outer = smoothstep(vParams.z - w, vParams.z + w, d);
    vec4 o = vec4(vOutline.rgb, vOutline.a * outer);
    fragColor = mix(o, vColor, fill);
}
)";

// The finished frame onto the window, pixel for pixel (the target has the window's size).
const char* const kCopyVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// texelFetch takes whole pixel coordinates (10.5 becomes 10) and bypasses filtering. Alpha is
// forced to 1 so leftovers from blending don't reach the window.
const char* const kCopyFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uFrame;
out vec4 fragColor;
void main() {
    fragColor = vec4(texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
}
)";

namespace {
GLuint compile(GLenum type, const char* src, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The reported length includes the terminating zero and is 0 when there is no log. The
        // buffer therefore has at least one zeroed byte, and log.data() is a valid string either
        // way.
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error)
            *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        // The caller sees only 0, so the failed shader has to be freed here.
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// Stops at the first stage that fails, so `error` describes that one; it is left untouched on
// success. The caller owns the returned program.
unsigned BuildProgram(const char* vertex, const char* fragment, std::string* error, bool retrievable) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Has to come before glLinkProgram, since the hint takes effect at the next link.
    if (retrievable) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and live until the program goes, so neither
    // path below needs to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine::render::shaders

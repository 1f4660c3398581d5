/*
 * Turns shape parameters into triangles of one growing mesh. Each shape works out local positions,
 * normals and uvs, then passes them through addVertex, which applies the current matrix, uv
 * rectangle and colour, and addFace, which drops degenerate triangles and picks the winding;
 * shapes laid out in rows go by way of addGrid. The setters affect only vertices added afterwards,
 * so they must come before the shape. Build hands out the result and leaves an empty mesh behind.
 * The primitives at the end use short-lived builders and keep the finished meshes in static slots.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

namespace {
constexpr float kPi = glm::pi<float>();

// Shoelace sum, positive for a counter-clockwise ring: the unit square (0,0), (1,0), (1,1), (0,1)
// sums to 2 and gives 1. The modulo closes the ring, so the outline must not be judged by its last
// point alone.
float signedArea(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return 0.5f * a;
}

// The z of the 3-D cross product: positive when b points to the left of a.
float cross2(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Expects a, b, c counter-clockwise, so that inside means left of all three edges. Points on an
// edge count as inside, which keeps an ear from being cut along a line that touches another
// corner.
bool pointInTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    const float d1 = cross2(b - a, p - a);
    const float d2 = cross2(c - b, p - b);
    const float d3 = cross2(a - c, p - c);
    return d1 >= 0.0f && d2 >= 0.0f && d3 >= 0.0f;
}
}  // namespace

// Cuts one convex corner at a time until three are left, giving n - 2 triangles for a simple
// polygon. The unit square's first ear is corner 0 with its neighbours, (3, 0, 1), and the
// remaining ring yields (1, 2, 3). Fewer than three points give an empty list.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& outline) {
    std::vector<std::uint32_t> out;
    const std::size_t n = outline.size();
    if (n < 3) return out;
    std::vector<std::uint32_t> idx(n);
    std::iota(idx.begin(), idx.end(), 0u);
    // Only the index order is reversed; the returned indices still refer to the caller's outline.
    // The convexity and inside tests below both rely on the ring being counter-clockwise.
    if (signedArea(outline) < 0.0f) std::reverse(idx.begin(), idx.end());
    // Ear clipping on a counter-clockwise ring; a guard stops endless loops on broken input.
    std::size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const std::uint32_t ia = idx[(i + idx.size() - 1) % idx.size()];
            const std::uint32_t ib = idx[i];
            const std::uint32_t ic = idx[(i + 1) % idx.size()];
            const glm::vec2 &a = outline[ia], &b = outline[ib], &c = outline[ic];
            if (cross2(b - a, c - b) <= 1e-9f) continue;  // reflex or flat corner
            bool inside = false;
            // An ear may hold no other corner still in the ring. Corners clipped earlier are gone
            // from idx and need no test.
            for (std::uint32_t j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (pointInTriangle(outline[j], a, b, c)) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The erase has shifted the ring, so the search starts again from its first corner.
            break;
        }
        // A whole round without an ear cannot improve on the next one. The triangles found so far
        // are still returned.
        if (!clipped) break;
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

MeshBuilder& MeshBuilder::SetColor(const glm::vec4& color) {
    _color = color;
    return *this;
}

// The matrix product reads right to left: a point is scaled first, then rotated, then moved, so
// the position is not affected by the scale or the rotation.
MeshBuilder& MeshBuilder::SetPlacement(const glm::vec3& position, const glm::quat& rotation,
                                       const glm::vec3& scale) {
    return SetMatrix(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                     glm::scale(glm::mat4(1.0f), scale));
}

MeshBuilder& MeshBuilder::SetMatrix(const glm::mat4& m) {
    _matrix = m;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale, where
    // the plain matrix would tilt them. It needs an invertible matrix, so no axis may be scaled to
    // 0. Writing _matrix without this step would leave the two out of step.
    _normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    return *this;
}

// Applies all the current state to one vertex and returns its index in the merged mesh, which is
// what addFace expects.
std::uint32_t MeshBuilder::addVertex(const glm::vec3& localPos, const glm::vec3& localNormal,
                                     const glm::vec2& uv) {
    Vertex v;
    v.position = glm::vec3(_matrix * glm::vec4(localPos, 1.0f));
    const glm::vec3 n = _normalMatrix * localNormal;
    const float len = glm::length(n);
    // Scaling changes the normal's length, so it is made unit again; one too short to have a
    // direction becomes straight up instead of dividing by nearly zero.
    v.normal = len > 1e-8f ? n / len : glm::vec3(0, 1, 0);
    // Maps 0..1 onto the rectangle: with (0.5, 0, 1, 0.5), uv (1, 1) lands on (1, 0.5) and (0, 0)
    // on (0.5, 0). Values beyond 1, as on prism walls, reach outside it.
    v.uv = glm::vec2(_uvRect.x, _uvRect.y) + uv * glm::vec2(_uvRect.z - _uvRect.x, _uvRect.w - _uvRect.y);
    v.color = _color;
    _mesh.vertices.push_back(v);
    return static_cast<std::uint32_t>(_mesh.vertices.size() - 1);
}

// Takes three indices already returned by addVertex, in either winding. Both tests use placed
// positions and normals, so they see the effect of the matrix.
void MeshBuilder::addFace(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex& va = _mesh.vertices[a];
    const Vertex& vb = _mesh.vertices[b];
    const Vertex& vc = _mesh.vertices[c];
    const glm::vec3 g = glm::cross(vb.position - va.position, vc.position - va.position);
    // g is twice the triangle's area long, so this drops areas below about 5e-8 in placed units.
    if (glm::dot(g, g) < 1e-14f) return;  // degenerate (a pole): nothing to draw
    // Wind by the normals so callers never have to think about handedness or mirrored placements.
    if (glm::dot(g, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    _mesh.indices.insert(_mesh.indices.end(), {a, b, c});
}

// Joins (columns + 1) x (rows + 1) points, stored row by row, into two triangles per cell; the
// three arrays must be equally long. With 2 columns the stride is 3, so the cell at row 1, column
// 0 uses points 3, 4, 6 and 7, counted from base.
void MeshBuilder::addGrid(const std::vector<glm::vec3>& pos, const std::vector<glm::vec3>& nrm,
                          const std::vector<glm::vec2>& uv, int columns, int rows) {
    // Taken before any vertex is added, so that the grid's indices skip the shapes already in the
    // mesh.
    const std::uint32_t base = static_cast<std::uint32_t>(_mesh.vertices.size());
    for (std::size_t i = 0; i < pos.size(); ++i) addVertex(pos[i], nrm[i], uv[i]);
    const int stride = columns + 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::uint32_t i0 = base + static_cast<std::uint32_t>(r * stride + c);
            const std::uint32_t i1 = i0 + 1;
            const std::uint32_t i2 = i0 + static_cast<std::uint32_t>(stride);
            const std::uint32_t i3 = i2 + 1;
            addFace(i0, i2, i1);
            addFace(i1, i2, i3);
        }
    }
}

// The first three corners fix the normal, so they must not lie on one line. Their order chooses
// the visible side: it is the one from which they run counter-clockwise.
void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const std::uint32_t i0 = addVertex(a, n, {0, 0});
    const std::uint32_t i1 = addVertex(b, n, {1, 0});
    const std::uint32_t i2 = addVertex(c, n, {1, 1});
    const std::uint32_t i3 = addVertex(d, n, {0, 1});
    addFace(i0, i1, i2);
    addFace(i0, i2, i3);
}

void MeshBuilder::AddTriangle(Vertex a, Vertex b, Vertex c) {
    // addVertex reads the colour from _color, so each corner's product is put there for a moment.
    // Every product starts from the saved tint, and the tint is restored afterwards for the next
    // shape.
    const glm::vec4 tint = _color;
    std::uint32_t ids[3];
    Vertex* vs[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        _color = tint * vs[i]->color;
        ids[i] = addVertex(vs[i]->position, vs[i]->normal, vs[i]->uv);
    }
    _color = tint;
    addFace(ids[0], ids[1], ids[2]);
}

void MeshBuilder::AddBox(const glm::vec3& size) { AddBox(size, AllFaces); }

void MeshBuilder::AddBox(const glm::vec3& size, unsigned faces) {
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 n, u, v;
    };
    // Each entry holds the outward normal and the two axes spanning the face. The entries must
    // stay in the same order as `bits` below. The handedness of u and v does not matter, because
    // addFace winds by the normal.
    const Face faceList[6] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                              {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    const unsigned bits[6] = {PosX, NegX, PosY, NegY, PosZ, NegZ};
    for (int k = 0; k < 6; ++k) {
        // Faces are chosen by mask: leaving out the bottom is AllFaces & ~NegY, 63 - 8 = 55.
        if (!(faces & bits[k])) continue;
        const Face& f = faceList[k];
        const glm::vec3 c = f.n * h;
        const glm::vec3 u = f.u * h;
        const glm::vec3 v = f.v * h;
        // Each face gets four vertices of its own, since a shared corner could hold only one
        // normal and the edges would shade as if rounded.
        const std::uint32_t i0 = addVertex(c - u - v, f.n, {0, 0});
        const std::uint32_t i1 = addVertex(c + u - v, f.n, {1, 0});
        const std::uint32_t i2 = addVertex(c + u + v, f.n, {1, 1});
        const std::uint32_t i3 = addVertex(c - u + v, f.n, {0, 1});
        addFace(i0, i1, i2);
        addFace(i0, i2, i3);
    }
}

namespace {
// A prism from an outline: `map(p, t)` places outline point p at height t along the prism's axis.
struct Prism {
    std::function<glm::vec3(glm::vec2, float)> map;
    glm::vec3 axis;
};
}  // namespace

// Builds two caps and a wall per outline edge, with separate vertices so that the rims stay sharp.
// A free function cannot reach the builder's private addVertex and addFace, so they come in as
// callbacks.
static void addPrism(
    MeshBuilder& b, const std::vector<glm::vec2>& outline, float t0, float t1, const Prism& pr,
    const std::function<std::uint32_t(const glm::vec3&, const glm::vec3&, const glm::vec2&)>& vert,
    const std::function<void(std::uint32_t, std::uint32_t, std::uint32_t)>& face) {
    (void)b;
    const auto tris = TriangulatePolygon(outline);
    for (float t : {t0, t1}) {
        // The exact comparison works because t is a copy of t0 or t1. The cap at t1 faces along
        // the axis, the other against it.
        const glm::vec3 n = t == t1 ? pr.axis : -pr.axis;
        std::vector<std::uint32_t> ids;
        // Caps use the outline point itself as uv, so their texture scale follows the outline's
        // units.
        for (const auto& p : outline) ids.push_back(vert(pr.map(p, t), n, p));
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
            face(ids[tris[i]], ids[tris[i + 1]], ids[tris[i + 2]]);
    }
    const float area = signedArea(outline);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 c = outline[(i + 1) % outline.size()];
        glm::vec2 e = c - a;
        // A repeated point makes an edge without a direction, which normalize could not handle.
        if (glm::dot(e, e) < 1e-12f) continue;
        // Outward in 2-D: right of the edge for a counter-clockwise ring.
        glm::vec2 out2 = glm::normalize(glm::vec2(e.y, -e.x));
        if (area < 0.0f) out2 = -out2;
        // Mapping the direction and subtracting the mapped origin turns it from 2-D into 3-D while
        // cancelling any offset in `map`.
        const glm::vec3 n = glm::normalize(pr.map(out2, 0.0f) - pr.map(glm::vec2(0.0f), 0.0f));
        const float len = glm::length(e);
        const std::uint32_t i0 = vert(pr.map(a, t0), n, {0, 0});
        // Along the wall u runs in outline units, starting from 0 at every edge, while v goes 0 to
        // 1 from t0 to t1.
        const std::uint32_t i1 = vert(pr.map(c, t0), n, {len, 0});
        const std::uint32_t i2 = vert(pr.map(c, t1), n, {len, 1});
        const std::uint32_t i3 = vert(pr.map(a, t1), n, {0, 1});
        face(i0, i1, i2);
        face(i0, i2, i3);
    }
}

void MeshBuilder::AddExtrusion(const std::vector<glm::vec2>& outline, float depth) {
    Prism pr{[](glm::vec2 p, float t) { return glm::vec3(p.x, p.y, t); }, {0, 0, 1}};
    addPrism(
        *this, outline, -depth * 0.5f, depth * 0.5f, pr,
        [this](const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) { return addVertex(p, n, uv); },
        [this](std::uint32_t a, std::uint32_t b, std::uint32_t c) { addFace(a, b, c); });
}

void MeshBuilder::AddRoundedBox(const glm::vec3& size, float bevel) {
    const float hx = size.x * 0.5f, hz = size.z * 0.5f;
    // Stopping short of the half size keeps the straight sides longer than zero: for a 2 x 2 base
    // and a bevel of 5, bv is 0.95 and each side still spans -0.05 to 0.05.
    const float bv = std::min(bevel, std::min(hx, hz) * 0.95f);
    const std::vector<glm::vec2> octagon = {{-hx + bv, -hz}, {hx - bv, -hz}, {hx, -hz + bv}, {hx, hz - bv},
                                            {hx - bv, hz},   {-hx + bv, hz}, {-hx, hz - bv}, {-hx, -hz + bv}};
    // Outline y becomes z here, which mirrors the ring's sense of rotation; addFace puts the
    // winding right.
    Prism pr{[](glm::vec2 p, float t) { return glm::vec3(p.x, t, p.y); }, {0, 1, 0}};
    addPrism(
        *this, octagon, -size.y * 0.5f, size.y * 0.5f, pr,
        [this](const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) { return addVertex(p, n, uv); },
        [this](std::uint32_t a, std::uint32_t b, std::uint32_t c) { addFace(a, b, c); });
}

// Rows run from the top pole to the bottom one. Each row repeats its first point at the end, so
// that u can reach 1 at the seam instead of running back to 0. The cells at the poles have one
// collapsed triangle each, which addFace drops.
void MeshBuilder::AddSphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            pos.push_back(n * radius);
            nrm.push_back(n);
            uv.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                            static_cast<float>(r) / static_cast<float>(rings));
        }
    }
    addGrid(pos, nrm, uv, segments, rings);
}

void MeshBuilder::AddCapsule(float radius, float height, int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below twice
    // the radius gives 0, and the shape is then a plain sphere of that radius.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    // Both caps have their own equator row, one at +half and one at -half, and the grid cells
    // between these two form the straight wall. With capRings 4, rows 4 and 5 are the equators,
    // both at theta = pi/2.
    const int rowCount = 2 * (capRings + 1);
    for (int row = 0; row < rowCount; ++row) {
        const bool top = row <= capRings;
        const int j = top ? row : row - (capRings + 1);
        const float theta =
            (top ? 0.0f : kPi * 0.5f) + kPi * 0.5f * static_cast<float>(j) / static_cast<float>(capRings);
        const float yOff = top ? half : -half;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            const glm::vec3 p = n * radius + glm::vec3(0, yOff, 0);
            pos.push_back(p);
            nrm.push_back(n);
            uv.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                            height > 0 ? 0.5f - p.y / height : 0.0f);
        }
    }
    addGrid(pos, nrm, uv, segments, rowCount - 1);
}

void MeshBuilder::AddCylinder(float bottomRadius, float topRadius, float height, int segments, bool caps) {
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // How far the side's normal leans up. For radii 1 and 0 and height 2 it is 0.5: the side runs
    // (-1, 2) from bottom to top, and (1, 0.5) is perpendicular to it.
    const float slope = height > 0 ? (bottomRadius - topRadius) / height : 0.0f;
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? h : -h;
        const float r = row == 0 ? topRadius : bottomRadius;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(phi), sn = std::sin(phi);
            pos.emplace_back(c * r, y, sn * r);
            nrm.push_back(glm::normalize(glm::vec3(c, slope, sn)));
            uv.emplace_back(static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(row));
        }
    }
    // At a tip of radius 0 the top points coincide but keep a normal per column, so the side still
    // shades as round; the collapsed triangle of each cell is dropped.
    addGrid(pos, nrm, uv, segments, 1);
    if (!caps) return;
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? h : -h;
        const float r = side == 0 ? topRadius : bottomRadius;
        // A cone's tip needs no cap.
        if (r <= 0.0f) continue;
        const glm::vec3 n(0, side == 0 ? 1.0f : -1.0f, 0);
        // Caps repeat the rim with flat normals, as a fan around this centre vertex.
        const std::uint32_t centre = addVertex({0, y, 0}, n, {0.5f, 0.5f});
        std::uint32_t first = 0, prev = 0;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const std::uint32_t id = addVertex({std::cos(phi) * r, y, std::sin(phi) * r}, n,
                                               {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
            if (s == 0)
                first = id;
            else
                addFace(centre, prev, id);
            prev = id;
        }
        (void)first;
    }
}

void MeshBuilder::AddCone(float radius, float height, int segments) {
    const glm::mat4 saved = _matrix;
    // Multiplying on the right shifts in the shape's own space, so the placement's rotation and
    // scale act on the shift too, and the centred cylinder ends up with its base on y = 0.
    SetMatrix(saved * glm::translate(glm::mat4(1.0f), glm::vec3(0, height * 0.5f, 0)));
    AddCylinder(radius, 0.0f, height, segments, true);
    // Restored through SetMatrix so that the normal matrix goes back as well.
    SetMatrix(saved);
}

void MeshBuilder::AddDisc(float radius, int segments) { AddRing(0.0f, radius, segments); }

void MeshBuilder::AddRing(float innerRadius, float outerRadius, int segments) {
    segments = std::max(3, segments);
    const glm::vec3 n(0, 1, 0);
    // Without a hole this is a fan whose uvs lay the texture flat across the disc. With one,
    // further down, u runs around the ring and v from the inner edge to the outer.
    if (innerRadius <= 0.0f) {
        const std::uint32_t centre = addVertex({0, 0, 0}, n, {0.5f, 0.5f});
        std::uint32_t prev = 0;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(phi), sn = std::sin(phi);
            const std::uint32_t id =
                addVertex({c * outerRadius, 0, sn * outerRadius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
            if (s > 0) addFace(centre, prev, id);
            prev = id;
        }
        return;
    }
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    for (int row = 0; row < 2; ++row) {
        const float r = row == 0 ? innerRadius : outerRadius;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            pos.emplace_back(std::cos(phi) * r, 0.0f, std::sin(phi) * r);
            nrm.push_back(n);
            uv.emplace_back(static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(row));
        }
    }
    addGrid(pos, nrm, uv, segments, 1);
}

void MeshBuilder::AddPlane(const glm::vec2& size, const glm::ivec2& divisions) {
    // At least one cell each way; divisions.y counts along z, as size.y measures it.
    const int cx = std::max(1, divisions.x), cz = std::max(1, divisions.y);
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    for (int z = 0; z <= cz; ++z) {
        for (int x = 0; x <= cx; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(cx);
            const float v = static_cast<float>(z) / static_cast<float>(cz);
            pos.emplace_back((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y);
            nrm.emplace_back(0, 1, 0);
            uv.emplace_back(u, v);
        }
    }
    addGrid(pos, nrm, uv, cx, cz);
}

// Rows go around the tube and columns around the main circle, both with the first point repeated
// for the uv seam. For radius 1 and tube 0.25, a = 0 lies on the outer rim at 1.25 and a = pi on
// the inner one at 0.75.
void MeshBuilder::AddTorus(float radius, float tubeRadius, int segments, int sides) {
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    for (int j = 0; j <= sides; ++j) {
        const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
        for (int i = 0; i <= segments; ++i) {
            const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec3 dir(std::cos(phi), 0, std::sin(phi));
            const glm::vec3 n = dir * std::cos(a) + glm::vec3(0, std::sin(a), 0);
            pos.push_back(dir * radius + n * tubeRadius);
            nrm.push_back(n);
            uv.emplace_back(static_cast<float>(i) / static_cast<float>(segments),
                            static_cast<float>(j) / static_cast<float>(sides));
        }
    }
    addGrid(pos, nrm, uv, segments, sides);
}

MeshPtr MeshBuilder::Build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(_mesh));
    mesh->name = std::move(name);
    mesh->id = Mesh::NextId();
    mesh->RecalculateBounds();
    // A moved-from mesh has no promised contents; a new one makes sure that the next shape starts
    // from index 0.
    _mesh = Mesh{};
    return mesh;
}

namespace primitives {
namespace {
// Fills the caller's static slot on the first call and returns the same pointer from then on,
// which AtDetail relies on to recognise a shape. The check and the fill take no lock, so first
// calls must not run at the same time.
template <class F>
MeshPtr once(MeshPtr& slot, const char* name, F build) {
    if (!slot) {
        MeshBuilder b;
        build(b);
        slot = b.Build(name);
    }
    return slot;
}
}  // namespace

MeshPtr Cube() {
    static MeshPtr m;
    return once(m, "Cube", [](MeshBuilder& b) { b.AddBox(glm::vec3(1.0f)); });
}
MeshPtr Sphere() {
    static MeshPtr m;
    return once(m, "Sphere", [](MeshBuilder& b) { b.AddSphere(0.5f, 20, 12); });
}
MeshPtr SmallSphere() {
    static MeshPtr m;
    return once(m, "SmallSphere", [](MeshBuilder& b) { b.AddSphere(0.5f, 10, 6); });
}
MeshPtr Capsule() {
    static MeshPtr m;
    return once(m, "Capsule", [](MeshBuilder& b) { b.AddCapsule(0.5f, 2.0f, 14, 4); });
}
MeshPtr Cylinder() {
    static MeshPtr m;
    return once(m, "Cylinder", [](MeshBuilder& b) { b.AddCylinder(0.5f, 0.5f, 1.0f, 18); });
}
MeshPtr Cone() {
    static MeshPtr m;
    return once(m, "Cone", [](MeshBuilder& b) { b.AddCone(0.5f, 1.0f, 18); });
}
MeshPtr Disc() {
    static MeshPtr m;
    return once(m, "Disc", [](MeshBuilder& b) { b.AddDisc(0.5f, 28); });
}
MeshPtr Quad() {
    static MeshPtr m;
    return once(m, "Quad", [](MeshBuilder& b) { b.AddPlane(glm::vec2(1.0f)); });
}

namespace {
// The round shapes at detail 0, 1, 2: segments and rings of each.
struct Round {
    MeshPtr (*shape)();
    const char* name;
    int seg[4], rings[4];  // per detail level, then far away
    int kind;              // 0 sphere, 1 capsule, 2 cylinder
};
// A row's position here is also its index in AtDetail's cache. Cylinders have no rings, so theirs
// stay 0.
const Round kRound[] = {{Sphere, "Sphere", {10, 12, 14, 6}, {6, 7, 9, 3}, 0},
                        {SmallSphere, "SmallSphere", {6, 7, 8, 4}, {4, 5, 5, 2}, 0},
                        {Capsule, "Capsule", {8, 9, 10, 4}, {2, 3, 3, 1}, 1},
                        {Cylinder, "Cylinder", {8, 12, 16, 6}, {0, 0, 0, 0}, 2}};
constexpr int kFar = 3;
// Far away: beyond this many bounding radii from the camera (at 540 x 960 about 15-25 pixels of
// radius), the finer the level the farther.
constexpr float kFarRatio[3] = {35.0f, 45.0f, 55.0f};

// `detail` may also be kFar, which picks the last column. The sizes repeat those of the full
// primitives, so that swapping one for another keeps the outline. Names come out as "Sphere@1" or
// "Sphere@far".
MeshPtr buildRound(const Round& r, int detail) {
    MeshBuilder b;
    const int s = r.seg[detail], n = r.rings[detail];
    if (r.kind == 0) b.AddSphere(0.5f, s, n);
    if (r.kind == 1) b.AddCapsule(0.5f, 2.0f, s, n);
    if (r.kind == 2) b.AddCylinder(0.5f, 0.5f, 1.0f, s);
    return b.Build(std::string(r.name) + (detail == kFar ? "@far" : "@" + std::to_string(detail)));
}
}  // namespace

// Recognises a shape by pointer, not by content, so a mesh this function has returned comes back
// unchanged when passed in again. Levels outside 0..2 are clamped.
MeshPtr AtDetail(const MeshPtr& shape, int detail) {
    detail = std::clamp(detail, 0, 2);
    static MeshPtr built[std::size(kRound)][3];
    for (std::size_t i = 0; i < std::size(kRound); ++i) {
        // Calling the entry builds that primitive if it does not exist yet, so even an unrelated
        // mesh causes all four to be made.
        if (shape != kRound[i].shape()) continue;
        MeshPtr& slot = built[i][detail];
        if (!slot) {
            // Goes one call deep at most, as detail 0 asks for no coarser shape, and fills another
            // slot than the one referred to here. Detail 0 casts its own shadow.
            auto coarse = detail > 0 ? AtDetail(shape, 0) : nullptr;
            // Casting const away is allowed because Build creates the mesh as a non-const object;
            // nobody else holds it until it is put in the slot.
            auto m = std::const_pointer_cast<Mesh>(buildRound(kRound[i], detail));
            m->shadowMesh = coarse;
            m->farMesh = buildRound(kRound[i], kFar);
            m->farRatio = kFarRatio[detail];
            slot = m;
        }
        return slot;
    }
    return shape;
}
}  // namespace primitives

}  // namespace engine::render

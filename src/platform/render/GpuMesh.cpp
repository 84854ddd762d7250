/*
 * Keeps geometry in a vertex array with a vertex and an index buffer, in two kinds set by the
 * constructor. An instanced mesh is uploaded once and takes its model matrix and look from a
 * buffer given to each bind(); a merged batch starts empty and is refilled by update(). draw()
 * relies on the vertex array that bind() left bound, so bind() comes first.
 */
#include "platform/render/GpuMesh.h"

#include "platform/render/Shaders.h"

namespace dig {

namespace {
// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
const void* at(std::size_t offset) { return reinterpret_cast<const void*>(offset); }
} // namespace

GpuMesh::GpuMesh(const GlApi& gl, const Mesh& mesh) : gl_(gl) {
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.GenBuffers(1, &ibo_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                   mesh.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound already; draw() then finds the
    // indices without binding them again.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    using namespace shaders;
    gl_.EnableVertexAttribArray(aPosition);
    gl_.VertexAttribPointer(aPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, position)));
    gl_.EnableVertexAttribArray(aNormal);
    gl_.VertexAttribPointer(aNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, normal)));
    gl_.EnableVertexAttribArray(aUv);
    gl_.VertexAttribPointer(aUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, uv)));
    // These slots advance once per instance, not per vertex. They get no pointer here because
    // buffer and offset may differ at each draw; bind() sets them.
    for (unsigned i = aModel0; i <= aParams; ++i) {
        gl_.EnableVertexAttribArray(i);
        gl_.VertexAttribDivisor(i, 1);
    }
    gl_.BindVertexArray(0);
    indexCount_ = static_cast<int>(mesh.indices.size());
}

GpuMesh::GpuMesh(const GlApi& gl) : gl_(gl), merged_(true) {
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.GenBuffers(1, &ibo_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    using namespace shaders;
    struct Slot {
        unsigned index;
        int size;
        std::size_t offset;
    };
    const Slot slots[] = {
        {aPosition, 3, offsetof(MergedVertex, position)}, {aNormal, 3, offsetof(MergedVertex, normal)},
        {aUv, 2, offsetof(MergedVertex, uv)},             {aColor, 4, offsetof(MergedVertex, color)},
        {aUvTransform, 4, offsetof(MergedVertex, uvTransform)}, {aParams, 4, offsetof(MergedVertex, params)},
    };
    // Without a divisor, colour, UV transform and params advance per vertex here.
    for (const Slot& s : slots) {
        gl_.EnableVertexAttribArray(s.index);
        gl_.VertexAttribPointer(s.index, s.size, GL_FLOAT, GL_FALSE, sizeof(MergedVertex), at(s.offset));
    }
    // The model matrix slots stay disabled: they read the constant identity set in bind().
    gl_.BindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteBuffers(1, &ibo_);
    gl_.DeleteVertexArrays(1, &vao_);
}

void GpuMesh::update(const std::vector<MergedVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    gl_.BindVertexArray(vao_);
    const std::size_t vbytes = vertices.size() * sizeof(MergedVertex);
    const std::size_t ibytes = indices.size() * sizeof(std::uint32_t);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Storage grows to one and a half times the need and never shrinks: 1000 bytes reserve 1500,
    // so a later 1400 only overwrites the front.
    if (vbytes > vboCapacity_) {
        vboCapacity_ = vbytes + vbytes / 2;
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
    if (ibytes > iboCapacity_) {
        iboCapacity_ = ibytes + ibytes / 2;
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
    gl_.BindVertexArray(0);
    indexCount_ = static_cast<int>(indices.size());
}

void GpuMesh::bind(GLuint instanceBuffer, std::size_t offset) const {
    gl_.BindVertexArray(vao_);
    using namespace shaders;
    if (merged_) {
        // Constant attribute values belong to the context, not to the vertex array, so each bind
        // sets them again. Column i has its 1 in component i: i = 2 gives (0, 0, 1, 0).
        for (unsigned i = 0; i < 4; ++i)
            gl_.VertexAttrib4f(aModel0 + i, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f,
                               i == 3 ? 1.0f : 0.0f);
        return;
    }
    // VertexAttribPointer takes the buffer bound at that moment, so this has to come before the
    // pointers.
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // A matrix fills four slots, one per column of 16 bytes: column 2 starts 32 bytes into the
    // model.
    for (unsigned i = 0; i < 4; ++i)
        gl_.VertexAttribPointer(aModel0 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                at(offset + offsetof(InstanceData, model) + i * sizeof(glm::vec4)));
    gl_.VertexAttribPointer(aColor, 4, GL_FLOAT, GL_FALSE, stride, at(offset + offsetof(InstanceData, color)));
    gl_.VertexAttribPointer(aUvTransform, 4, GL_FLOAT, GL_FALSE, stride,
                            at(offset + offsetof(InstanceData, uvTransform)));
    gl_.VertexAttribPointer(aParams, 4, GL_FLOAT, GL_FALSE, stride, at(offset + offsetof(InstanceData, params)));
}

// An empty mesh or batch draws nothing; for a merged batch any positive count draws it once.
void GpuMesh::draw(int instances) const {
    if (indexCount_ == 0 || instances <= 0) return;
    if (merged_) gl_.DrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    else gl_.DrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, instances);
}

} // namespace dig

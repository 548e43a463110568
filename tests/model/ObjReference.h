#pragma once
// OBJ text read by an independent parser (tinyobjloader), polygons fanned the way our
// importer fans them. One file of each test program defines TINYOBJLOADER_IMPLEMENTATION
// before including this.
#include <tiny_obj_loader.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Reference {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::index_t> corners;  // three per triangle, fanned as we fan
};

bool loadReference(const std::string& path, Reference& out)
{
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    // Not triangulated by the reference: its own method may cut polygons differently.
    if (!tinyobj::LoadObj(&out.attrib, &shapes, &materials, &warn, &err, path.c_str(), nullptr, false))
        return false;
    for (const tinyobj::shape_t& shape : shapes) {
        size_t at = 0;
        for (unsigned n : shape.mesh.num_face_vertices) {
            const tinyobj::index_t* face = &shape.mesh.indices[at];
            for (unsigned k = 2; k < n; ++k) {
                out.corners.push_back(face[0]);
                out.corners.push_back(face[k - 1]);
                out.corners.push_back(face[k]);
            }
            at += n;
        }
    }
    return true;
}

// Corners that differ in any of their three numbers: the vertices an importer that shares
// equal corners makes.
size_t distinctCorners(const Reference& ref)
{
    std::set<std::tuple<int, int, int>> distinct;
    for (const tinyobj::index_t& c : ref.corners)
        distinct.emplace(c.vertex_index, c.texcoord_index, c.normal_index);
    return distinct.size();
}

}  // namespace

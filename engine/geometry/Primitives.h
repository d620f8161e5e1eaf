#pragma once
// Generators of the standard primitive meshes, centred on the origin. Every mesh has one unit
// normal and one uv per vertex, and its triangles are clockwise seen from the front (outside).
// Segment and ring counts below their minimum are raised to it.
#include "engine/geometry/MeshData.h"

namespace Engine::Primitives {

// Cube of side 1 with a hard edge (separate vertices) at every face.
MeshData Box();

// Sphere made of aSegments meridians (at least 3) and aRings latitude bands (at least 2).
MeshData Sphere(float aRadius = 0.5f, int aSegments = 24, int aRings = 16);

// Closed cylinder along y, aHeight tall, with flat caps.
MeshData Cylinder(float aRadius = 0.5f, float aHeight = 2.0f, int aSegments = 24);

// Ring around the y axis: the tube's centre line has aMajorRadius, the tube aMinorRadius.
MeshData Torus(float aMajorRadius = 0.5f, float aMinorRadius = 0.2f, int aMajorSegments = 32,
               int aMinorSegments = 16);

// Cylinder along y with hemispherical ends; aHeight is the whole length, caps included
// (a height below 2 * aRadius gives a sphere). aCapRings bands per hemisphere (at least 1).
MeshData Capsule(float aRadius = 0.5f, float aHeight = 2.0f, int aSegments = 24, int aCapRings = 8);

// Flat rectangle in the xz plane facing +y: aWidth along x, aDepth along z.
MeshData Plane(float aWidth = 1.0f, float aDepth = 1.0f);

// Flat rectangle in the xy plane facing -z (towards a camera that looks along +z).
MeshData Quad(float aWidth = 1.0f, float aHeight = 1.0f);

} // namespace Engine::Primitives

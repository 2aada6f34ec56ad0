#pragma once
// Three-component point and vector value types.

#include <cmath>
#include <type_traits>

namespace ZORVA {

template <typename T>
class Point3D {
public:
    Point3D() : x(0), y(0), z(0) {}
    Point3D(T cx, T cy, T cz) : x(cx), y(cy), z(cz) {}
    Point3D(const Point3D&) = default;
    Point3D& operator=(const Point3D&) = default;

    void Set(T cx, T cy, T cz) {
        x = cx;
        y = cy;
        z = cz;
    }

    // Floating components compare with an absolute tolerance of 1e-5; a NaN
    // difference is neither equal nor different.
    bool operator==(const Point3D& other) const {
        if constexpr (std::is_floating_point<T>::value) {
            const T tol = static_cast<T>(1e-5);
            if (!(std::fabs(static_cast<T>(x - other.x)) <= tol)) return false;
            if (!(std::fabs(static_cast<T>(y - other.y)) <= tol)) return false;
            if (!(std::fabs(static_cast<T>(z - other.z)) <= tol)) return false;
            return true;
        } else {
            return x == other.x && y == other.y && z == other.z;
        }
    }

    bool operator!=(const Point3D& other) const {
        if constexpr (std::is_floating_point<T>::value) {
            const T tol = static_cast<T>(1e-5);
            if (std::fabs(static_cast<T>(x - other.x)) > tol) return true;
            if (std::fabs(static_cast<T>(y - other.y)) > tol) return true;
            if (std::fabs(static_cast<T>(z - other.z)) > tol) return true;
            return false;
        } else {
            return x != other.x || y != other.y || z != other.z;
        }
    }

    T x;
    T y;
    T z;
};

template <typename T>
class Vector3D : public Point3D<T> {
public:
    Vector3D(T cx, T cy, T cz) : Point3D<T>(cx, cy, cz) {}
    Vector3D(const Point3D<T>& pt) : Point3D<T>(pt.x, pt.y, pt.z) {}
    // One value: x takes it, y and z are 0.
    explicit Vector3D(T cx) : Point3D<T>(cx, 0, 0) {}
};

}  // namespace ZORVA

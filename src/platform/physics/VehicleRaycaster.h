#pragma once
// Internal: the wheel rays of a vehicle. They see solid colliders on the layers the chassis touches and never
// the chassis itself or triggers (a trigger in front of the ground would make a wheel hang in the air).
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionWorld;
class btRigidBody;

namespace dig {
class LayerMatrix;
}

namespace dig::physics {

class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btCollisionWorld& world, const btRigidBody& chassis, const LayerMatrix* layers)
        : world_(world), chassis_(chassis), layers_(layers) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
    const btRigidBody& chassis_;
    const LayerMatrix* layers_;
};

} // namespace dig::physics

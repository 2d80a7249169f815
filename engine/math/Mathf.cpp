#include "engine/math/Mathf.h"

#include "engine/math/Vectors.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // One axis of the vector spring.
    return engine::SmoothDamp<float>(current, target, currentVelocity, smoothTime, maxSpeed,
                                     deltaTime);
}

}  // namespace engine

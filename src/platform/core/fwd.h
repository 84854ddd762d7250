#pragma once
// Forward declarations of the runtime's main types, for headers that only name them.

namespace dig {
class Object;
class GameObject;
class Component;
class Transform;
class Scene;
class SceneManager;
class Runtime;
class Log;
class Time;
class Random;
class RoutineScheduler;
class DelayedCalls;
class Service;
class TypeInfo;
class TypeRegistry;
class TweenEngine;
class KeyValueStore;
class Collider;
struct Collision;
struct ParticleHit;
struct PointerEvent;
template <class T> class Ref;
} // namespace dig

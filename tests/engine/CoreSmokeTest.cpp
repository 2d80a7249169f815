/*
 * Builds a component from several kinds of described field, then checks that an object can be
 * created and the class found by name; field values are not tested.
 */
#include <gtest/gtest.h>
#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
namespace {
// A plain record describes itself with its own builder type, which lets a component hold it as a
// field.
struct Rec { float a = 1; int b = 2; static void Describe(engine::FieldBuilder<Rec>& f) { f.Field("a", &Rec::a).Field("b", &Rec::b); } };
class Smoke : public engine::Behaviour { public: int x = 0; Rec rec; engine::Ref<engine::GameObject> other; std::vector<engine::Vector3> pts; engine::Color c; engine::Quaternion q;
  static void Describe(engine::FieldBuilder<engine::Component>& f) { f.Field("x", &Smoke::x).Field("rec", &Smoke::rec).Field("other", &Smoke::other).Field("pts", &Smoke::pts).Field("c",&Smoke::c).Field("q",&Smoke::q); } };
}
WRECKWAY_REGISTER_COMPONENT(Smoke)
TEST(Core, Smoke) { engine::Engine e; auto* go = engine::GameObject::Create("a"); EXPECT_TRUE(go->IsLiving());
  EXPECT_NE(engine::ClassRegistry::Instance().Find("Smoke"), nullptr); }

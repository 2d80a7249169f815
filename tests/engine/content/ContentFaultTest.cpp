// Content that is wrong in every way a file can be: each fault is refused with a line naming the
// file, the object and the field, and nothing crashes, blocks or is left half built.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/platform/TempFolder.h"

using namespace engine;

namespace {

// Has one field for each kind of value under test, so that a case can aim a bad value at a single
// conversion and leave the rest at their defaults.
class FaultProbe : public Behaviour {
public:
    float f = 0.0f;
    int i = 0;
    double d = 0.0;
    Vector3 v{0.0f};
    Quaternion q = IdentityRotation();
    Color c;
    AnimationCurve k;
    Ref<GameObject> target;
    Ref<FaultProbe> partner;
    std::shared_ptr<AudioClip> sound;
    // Ties each JSON key to its member. The keys also appear in the expected faults, as in
    // "FaultProbe.target", so renaming one changes the expected texts too.
    static void Describe(FieldBuilder<Component>& b) {
        b.Field("f", &FaultProbe::f)
            .Field("i", &FaultProbe::i)
            .Field("d", &FaultProbe::d)
            .Field("v", &FaultProbe::v)
            .Field("q", &FaultProbe::q)
            .Field("c", &FaultProbe::c)
            .Field("k", &FaultProbe::k)
            .Field("target", &FaultProbe::target)
            .Field("partner", &FaultProbe::partner)
            .Field("sound", &FaultProbe::sound);
    }
};

}  // namespace

// Lets scene text create the class through "type": "FaultProbe".
WRECKWAY_REGISTER_COMPONENT(FaultProbe)

namespace {

// A scene text and the complete fault it must produce; the comparison is exact, so wording and
// punctuation count.
struct Case {
    std::string json;
    std::string fault;
};

// Gives each test an empty content folder of its own and an engine to build in, so the faults come
// from files the test wrote itself.
class ContentFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = folder.path;
        for (const char* sub : {"Scenes", "Templates", "Sounds"})
            std::filesystem::create_directories(root / sub);
        // The content root is shared by the whole process. It is saved before being replaced so
        // that TearDown can put it back for tests that run later.
        previousRoot = Resources::ContentRoot();
        Resources::SetContentRoot(root.string());
    }
    void TearDown() override { Resources::SetContentRoot(previousRoot); }
    // Replaces an existing file. The parent folder must exist already, since a stream that fails
    // to open here reports nothing.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root / path) << text;
    }
    // A file that claims `bytes` and takes no room on the disk.
    void WriteSparse(const std::string& path, std::int64_t bytes) {
        const int fd = ::open((root / path).c_str(), O_WRONLY | O_CREAT, 0600);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, bytes), 0);
        ::close(fd);
    }
    // Builds each case's scene text; it fails with exactly the case's fault, logged, and leaves
    // nothing behind (templates it names were loaded before).
    void ExpectFaults(const std::vector<Case>& cases) {
        // Counted once before the cases and compared once after them, so a template that a case
        // loads successfully for the first time would also upset the count. Such templates must be
        // loaded beforehand.
        const size_t templates = engine.TemplateStore().Roots().size();
        for (const Case& c : cases) {
            LogCapture log;
            std::vector<GameObject*> roots;
            // With exceptions turned off, a syntax error gives a discarded value. The check below
            // then blames the test's own text instead of mistaking it for a refusal by the loader.
            const Json document = Json::parse(c.json, nullptr, false);
            ASSERT_FALSE(document.is_discarded()) << c.json;
            EXPECT_FALSE(SceneLoader::BuildFromJson(document, "test.json", roots)) << c.json;
            EXPECT_TRUE(roots.empty());
            EXPECT_EQ(SceneLoader::LastFault(), c.fault) << c.json;
            EXPECT_TRUE(log.Contains(LogLevel::error, c.fault)) << c.json;
        }
        EXPECT_EQ(engine.TemplateStore().Roots().size(), templates) << "nothing half built is left";
    }
    // A scene of one object "A" with one FaultProbe whose fields are `fields`, and an object "B"
    // (id "b") with a FaultProbe of its own.
    static std::string Probe(const std::string& fields) {
        // The fields are spliced in after a comma, so they must be one or more complete "key":
        // value pairs without outer braces. B's single probe is what "#b" finds for a partner
        // field.
        return R"({"objects": [{"name": "A", "components": [{"type": "FaultProbe", )" + fields +
               R"(}]}, {"name": "B", "id": "b", "components": [{"type": "FaultProbe"}]}]})";
    }
    // The keys go on the object itself rather than on a component, which suits "template", "scale"
    // or a whole "components" list.
    static std::string Object(const std::string& keys) {
        return R"({"objects": [{"name": "A", )" + keys + "}]}";
    }

    // Members are destroyed in reverse order, so the engine is gone before the folder object that
    // its content came from.
    const engine::testing::TempFolder folder;
    std::filesystem::path root;
    std::string previousRoot;
    Engine engine;
};

TEST_F(ContentFaultTest, TemplateCyclesAreNamedNotFollowed) {
    // Three ways to form a cycle: a template that places itself, two that place each other, and
    // one that refers to itself from a component field.
    Write(
        "Templates/Self.json",
        R"({"object": {"name": "Self", "children": [{"name": "again", "template": "Templates/Self"}]}})");
    Write("Templates/A.json",
          R"({"object": {"name": "A", "children": [{"name": "b", "template": "Templates/B"}]}})");
    Write("Templates/B.json",
          R"({"object": {"name": "B", "children": [{"name": "a", "template": "Templates/A"}]}})");
    Write("Templates/Field.json", R"({"object": {"name": "Field", "components": [
          {"type": "FaultProbe", "target": {"template": "Templates/Field"}}]}})");
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Templates/Self"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::error,
                             "Templates/Self.json: Self/again: template: "
                             "template cycle: Templates/Self -> Templates/Self"));
    // A needs B, and B needs A while A is still being loaded. The cycle is found inside B, then A
    // wraps that fault in its own place, so the text reads from the outside in.
    EXPECT_EQ(Resources::LoadTemplate("Templates/A"), nullptr);
    EXPECT_EQ(SceneLoader::LastFault(),
              "Templates/A.json: A/b: template: template \"Templates/B\" is broken: "
              "Templates/B.json: B/a: template: template cycle: Templates/A -> Templates/B -> "
              "Templates/A");
    EXPECT_EQ(Resources::LoadTemplate("Templates/Field"), nullptr);
    EXPECT_EQ(SceneLoader::LastFault(),
              "Templates/Field.json: Field: FaultProbe.target: "
              "template cycle: Templates/Field -> Templates/Field");
    // The same pair entered from B gives a chain that starts and ends at B. The failed loads above
    // must therefore leave no trace that would make the chain start elsewhere.
    ExpectFaults({{Probe(R"("target": {"template": "Templates/B"})"),
                   "test.json: A: FaultProbe.target: template \"Templates/B\" is broken: "
                   "Templates/B.json: B/a: template: template \"Templates/A\" is broken: "
                   "Templates/A.json: A/b: template: template cycle: Templates/B -> Templates/A "
                   "-> Templates/B"}});
}

TEST_F(ContentFaultTest, DeepNestingIsRefusedBeforeItCanExhaustTheStack) {
    // Children a thousand levels deep.
    std::string deep = R"({"name": "leaf"})";
    // Wraps the leaf from the inside out, one "children" list per turn, far past the limit of 128
    // levels.
    for (int level = 0; level < 1000; ++level)
        deep = R"({"name": "n", "children": [)" + deep + "]}";
    std::vector<GameObject*> roots;
    LogCapture log;
    EXPECT_FALSE(SceneLoader::BuildFromJson(Json::parse(R"({"objects": [)" + deep + "]}"),
                                            "deep.json", roots));
    // Only the two ends of the fault are compared, because the object path between them repeats
    // "n/" for each level down to the limit.
    EXPECT_TRUE(SceneLoader::LastFault().starts_with("deep.json: n/n/n/"));
    EXPECT_TRUE(
        SceneLoader::LastFault().ends_with(": children: objects nest deeper than 128 levels"));
    EXPECT_TRUE(engine.TemplateStore().Roots().empty());

    // A chain of templates, each placing the next.
    for (int i = 0; i < 40; ++i) {
        Write("Templates/T" + std::to_string(i) + ".json",
              R"({"object": {"name": "T", "children": [{"name": "next", "template": "Templates/T)" +
                  std::to_string(i + 1) + R"("}]}})");
    }
    Write("Templates/T40.json", R"({"object": {"name": "end"}})");
    // T0 to T15 are 16 templates, one inside the other, so the limit is met when T15 asks for T16.
    EXPECT_EQ(Resources::LoadTemplate("Templates/T0"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::error,
                             "Templates/T15.json: T/next: template: templates "
                             "nest deeper than 16 levels"));
    // Depth counts from the template that is asked for, not from its number: T30 to T40 is a chain
    // of 11 and stays under the limit.
    EXPECT_NE(Resources::LoadTemplate("Templates/T30"), nullptr) << "ten levels are fine";

    // JSON nested a hundred thousand levels in a scene file and in a field.
    Write("Scenes/Brackets.json", std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_FALSE(SceneLoader::BuildScene("Scenes/Brackets.json", roots));
    EXPECT_EQ(SceneLoader::LastFault(),
              "Scenes/Brackets.json: expected {\"objects\": [...]} or {\"object\": {...}}");
    // The outer array has a single element, itself an array, so it cannot be the 2 to 3 numbers of
    // a vector. The fault describes it briefly instead of printing all its levels.
    Write("Scenes/Field.json",
          Probe(R"("v": )" + std::string(100000, '[') + std::string(100000, ']')));
    EXPECT_FALSE(SceneLoader::BuildScene("Scenes/Field.json", roots));
    EXPECT_EQ(SceneLoader::LastFault(),
              "Scenes/Field.json: A: FaultProbe.v: expected an array of 2 to 3 numbers, found an "
              "array");
}

TEST_F(ContentFaultTest, EveryMalformedReferenceFormIsNamed) {
    Write("Templates/Plain.json", R"({"object": {"name": "Plain"}})");
    // Loaded up front so that it is already in the template store when ExpectFaults takes its
    // count; the cases that refer to it would otherwise add to the store.
    ASSERT_NE(Resources::LoadTemplate("Templates/Plain"), nullptr);
    // A folder with a template's file name exists but cannot be read, which has to give a
    // different fault from a missing file.
    std::filesystem::create_directory(root / "Templates/Folder.json");
    // This file is found but does not decode, so the fault is "could not be loaded" and not
    // "missing file".
    Write("Sounds/Noise.wav", "not a sound at all");
    // The shared start of the fault for a value of the wrong kind; each case adds what was found.
    const std::string expected =
        "expected a reference (\"#id\", an object path, {\"ref\": path, \"index\": n}, "
        "{\"template\": path} or null), found ";
    const std::string at = "test.json: A: FaultProbe.";
    // In the index cases "#b" itself resolves, so only the index can be at fault. -1, 1.5 and
    // 99999999999 are refused as counts, while 3 is a proper count that fails because B has one
    // FaultProbe, at index 0. "ref" is a known key by itself but unknown beside "template", so the
    // two forms cannot be mixed.
    ExpectFaults({
        {Probe(R"("target": {"$ptr": "x"})"),
         at + "target: \"$ptr\" names no object: such references belong to copies of live objects"},
        {Probe(R"("target": {"$ptr": 0})"),
         at + "target: \"$ptr\" names no object: such references belong to copies of live objects"},
        {Probe(R"("target": {"$ptr": -1})"),
         at + "target: \"$ptr\" names no object: such references belong to copies of live objects"},
        {Probe(R"("target": {"ref": 5})"),
         at + "target: \"ref\" names an object by \"#id\" or path, found a number"},
        {Probe(R"("partner": {"ref": "#b", "index": "x"})"),
         at + "partner: \"index\" counts components from 0, found \"x\""},
        {Probe(R"("partner": {"ref": "#b", "index": -1})"),
         at + "partner: \"index\" counts components from 0, found -1"},
        {Probe(R"("partner": {"ref": "#b", "index": 1.5})"),
         at + "partner: \"index\" counts components from 0, found 1.5"},
        {Probe(R"("partner": {"ref": "#b", "index": 99999999999})"),
         at + "partner: \"index\" counts components from 0, found 99999999999"},
        {Probe(R"("partner": {"ref": "#b", "index": 3})"),
         at + "partner: the referenced object has no component 3 of the field's type (\"#b\")"},
        {Probe(R"("partner": {"ref": "#b", "extra": 1})"),
         at + "partner: unknown key \"extra\" in a reference"},
        {Probe(R"("target": {"template": "Templates/Plain", "ref": "#b"})"),
         at + "target: unknown key \"ref\" in a reference"},
        {Probe(R"("target": {"template": 5})"),
         at + "target: a template reference names a content path"},
        {Probe(R"("target": {"template": "Templates/Missing"})"),
         at + "target: missing file \"Templates/Missing\""},
        {Probe(R"("target": {"template": "Templates/Folder"})"),
         at + "target: template \"Templates/Folder\" cannot be read: Templates/Folder.json: is a "
              "folder, not a file"},
        {Probe(R"("target": {"template": "../../etc/passwd"})"),
         at + "target: template \"../../etc/passwd\" cannot be read: ../../etc/passwd.json: the "
              "path climbs out of the content folder"},
        {Probe(R"("partner": {"template": "Templates/Plain"})"),
         at + "partner: template \"Templates/Plain\" has no component of the field's type"},
        {Probe(R"("target": "")"), at + "target: an empty reference (null means none)"},
        {Probe(R"("target": "#")"), at + "target: an empty reference (null means none)"},
        {Probe(R"("target": "#nobody")"), at + "target: dangling reference \"#nobody\""},
        {Probe(R"("target": "B//x")"), at + "target: dangling reference \"B//x\""},
        {Probe(R"("target": 5)"), at + "target: " + expected + "a number"},
        {Probe(R"("target": [])"), at + "target: " + expected + "an array"},
        {Probe(R"("target": {})"), at + "target: " + expected + "an object"},
        {Object(R"("template": "Templates/Folder")"),
         "test.json: A: template: template \"Templates/Folder\" cannot be read: "
         "Templates/Folder.json: is a folder, not a file"},
        {Probe(R"("sound": "Sounds/Missing")"), at + "sound: missing file \"Sounds/Missing\""},
        {Probe(R"("sound": "Sounds/Noise")"), at + "sound: \"Sounds/Noise\" could not be loaded"},
        {Probe(R"("sound": "../Sounds/Noise")"),
         at + "sound: \"../Sounds/Noise\": the path climbs out of the content folder"},
    });
}

TEST_F(ContentFaultTest, NumbersOutOfTheFieldsRangeAreRefused) {
    const std::string at = "test.json: A: FaultProbe.";
    // 1e308 fits a double but not a float, whose largest value is about 3.4e38. The int cases lie
    // one step outside the range on each side: 2147483648 and -2147483649. 18446744073709551616 is
    // 2^64, too big for the JSON library's integers, so it is held as a double and the fault
    // prints it as 1.8446744073709552e+19. For the curve, the fault adds the position of the key,
    // "k[0]".
    ExpectFaults({
        {Probe(R"("f": 1e308)"), at + "f: 1e+308 is out of range for a float"},
        {Probe(R"("f": -1e39)"), at + "f: -1e+39 is out of range for a float"},
        {Probe(R"("f": "NaN")"), at + "f: expected a number, found a string"},
        {Probe(R"("i": 1e30)"), at + "i: 1e+30 is out of range"},
        {Probe(R"("i": 2147483648)"), at + "i: 2147483648 is out of range"},
        {Probe(R"("i": -2147483649)"), at + "i: -2147483649 is out of range"},
        {Probe(R"("i": 18446744073709551616)"), at + "i: 1.8446744073709552e+19 is out of range"},
        {Probe(R"("v": [0, 1e39])"), at + "v: 1e+39 is out of range for a float"},
        {Probe(R"("q": 1e39)"), at + "q: 1e+39 is out of range for a float"},
        {Probe(R"("q": [0, 0, 0, 1e39])"), at + "q: 1e+39 is out of range for a float"},
        {Probe(R"("c": [1, 1, 1e39])"), at + "c: 1e+39 is out of range for a float"},
        {Probe(R"("k": [[0, 1e39]])"), at + "k[0]: 1e+39 is out of range for a float"},
    });
    // A number past a double's range is no JSON a file can hold; in memory a value can still be
    // infinite.
    std::vector<GameObject*> roots;
    Write("Scenes/Overflow.json", Probe(R"("d": -1e400)"));
    EXPECT_FALSE(SceneLoader::BuildScene("Scenes/Overflow.json", roots));
    EXPECT_TRUE(SceneLoader::LastFault().starts_with("Scenes/Overflow.json: bad JSON: "));
    // The parser's message has to quote the number, so that the author can find it in the file.
    EXPECT_NE(SceneLoader::LastFault().find("1e400"), std::string::npos)
        << SceneLoader::LastFault();
    std::filesystem::create_directory(root / "Animations");
    Write("Animations/Overflow.json", R"({"length": 1e400, "curves": []})");
    LogCapture log;
    // Clips go through the resource lookup, so the fault is sought in the log, and exactly one
    // error line is allowed for it.
    EXPECT_EQ(Resources::Load<AnimationClip>("Animations/Overflow"), nullptr);
    ASSERT_EQ(log.CountLevel(LogLevel::error), 1);
    EXPECT_TRUE(log.Entries().back().text.starts_with("Animations/Overflow: bad JSON: "));
    for (const char* field : {"f", "d", "v"}) {
        Json document = Json::parse(Probe(R"("d": 0)"));
        // A reference into the document, so the assignments below change the scene that is built.
        // The key is created if absent, as with "f" and "v"; "d" is already there.
        Json& value = document["objects"][0]["components"][0][field];
        // Set in memory because JSON text has no way to write infinity, and the parser would stop
        // an overflowing number before it reached the field.
        value = std::numeric_limits<double>::infinity();
        // A vector takes an array, so the infinity moves into its second place, giving [0,
        // infinity]; otherwise the fault would be about the shape.
        if (std::string(field) == "v") value = Json::array({0.0, value});
        EXPECT_FALSE(SceneLoader::BuildFromJson(document, "test.json", roots)) << field;
        EXPECT_EQ(SceneLoader::LastFault(), at + field + ": expected a finite number");
    }
    // Values just inside the limits must pass: 3.4e38 is slightly below the largest float, and
    // -2147483648 is the smallest int. The refused builds above must have left the list empty for
    // roots[0] to be A.
    ASSERT_TRUE(SceneLoader::BuildFromJson(
        Json::parse(Probe(R"("f": 3.4e38, "i": -2147483648, "d": 1e308)")), "fine.json", roots));
    const auto* probe = roots[0]->GetComponent<FaultProbe>();
    EXPECT_FLOAT_EQ(probe->f, 3.4e38f);
    EXPECT_EQ(probe->i, -2147483648);
    EXPECT_DOUBLE_EQ(probe->d, 1e308);
}

TEST_F(ContentFaultTest, MassesScalesAndColliderSizesMustBePositive) {
    const std::string positive = "must be a positive finite number";
    const std::string axes = "every axis must be a positive finite number";
    struct Refused {
        std::string type;  // empty: a key of the object itself
        std::string field;
        std::string value;
        std::string words;
    };
    // Each value is raw JSON text, used both in the scene and in the expected fault, so a string
    // keeps its quotes in both.
    const Refused refused[] = {
        {"Rigidbody", "mass", "0", positive},
        {"Rigidbody", "mass", "-2.5", positive},
        {"Rigidbody", "mass", "\"Infinity\"", positive},
        {"Rigidbody", "inertiaScale", "0", positive},
        {"BoxCollider", "size", "[1,0,1]", axes},
        {"SphereCollider", "radius", "-0.5", positive},
        {"CapsuleCollider", "height", "0", positive},
        {"WheelCollider", "radius", "0", positive},
        {"WheelCollider", "mass", "-1", positive},
        {"BoxCollider2D", "size", "[0,1]", axes},
        {"CircleCollider2D", "radius", "0", positive},
        {"Rigidbody2D", "mass", "0", positive},
        {"", "scale", "0", axes},
        {"", "scale", "[1,-1,1]", axes},
    };
    std::vector<Case> cases;
    for (const Refused& r : refused) {
        const std::string key = "\"" + r.field + "\": " + r.value;
        // With a type, the key goes into a component and the fault names both: "test.json: A:
        // Rigidbody.mass: must be a positive finite number; -2.5 was refused". Without one, the
        // key goes on the object and the fault says only "scale".
        cases.push_back(
            {r.type.empty() ? Object(key)
                            : Object(R"("components": [{"type": ")" + r.type + "\", " + key + "}]"),
             "test.json: A: " + (r.type.empty() ? "" : r.type + ".") + r.field + ": " + r.words +
                 "; " + r.value + " was refused"});
    }
    ExpectFaults(cases);

    // Code is held to the same words, and a copy of a live object carries what code set.
    GameObject* live = GameObject::Create("Crate");
    auto* body = live->AddComponent<Rigidbody>();
    auto* box = live->AddComponent<BoxCollider>();
    LogCapture log;
    // The setter logs the refusal and leaves the old mass of 1 in place.
    body->SetMass(0.0f);
    EXPECT_FLOAT_EQ(body->mass, 1.0f);
    EXPECT_TRUE(
        log.Contains(LogLevel::error,
                     "Rigidbody 'Crate': mass must be a positive finite number; 0 was refused"));
    live->GetTransform().SetLocalScale(Vector3(0.0f, 0.0f, 1.0f));  // shrunk away by a clip
    box->SetSize(Vector3(2.0f, 0.0f, 1.0f));
    // Zero axes are refused in a scene file, but here code has set them on a live object. Copying
    // must carry them over unchanged instead of applying the rule for files.
    GameObject* copy = Instantiate(*live);
    ASSERT_NE(copy, nullptr) << SceneLoader::LastFault();
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size, Vector3(2.0f, 0.0f, 1.0f));
}

TEST_F(ContentFaultTest, ScenesThatAreFoldersDevicesPipesOrHugeAreRefusedAtOnce) {
    // The position in this list is the index passed to LoadSceneNow: Good is 0 and the four bad
    // scenes are 1 to 4.
    Write("Scenes/build.json", R"({"scenes": ["Good", "Folder", "Pipe", "Zero", "Huge"]})");
    Write("Scenes/Good.json", R"({"objects": [{"name": "G"}]})");
    std::filesystem::create_directory(root / "Scenes/Folder.json");
    // Opening a pipe for reading normally waits for a writer, and none exists here, so a loader
    // that did not check the file type first would hang.
    ASSERT_EQ(::mkfifo((root / "Scenes/Pipe.json").c_str(), 0600), 0);
    // The link has to be followed to see that it leads to a device; reading /dev/zero never
    // reaches an end.
    std::filesystem::create_symlink("/dev/zero", root / "Scenes/Zero.json");
    // 6 GiB, computed in 64 bits because the shift would overflow a 32-bit int.
    WriteSparse("Scenes/Huge.json", std::int64_t{6} << 30);
    // Installing the list succeeds although four of its scenes are unusable; their faults appear
    // only when each is loaded.
    ASSERT_TRUE(SceneLoader::InstallBuildList(engine));
    ASSERT_TRUE(engine.LoadSceneNow(0));
    const std::vector<std::string> faults = {
        "Scenes/Folder.json: is a folder, not a file",
        "Scenes/Pipe.json: is not a regular file (a device, pipe or socket)",
        "Scenes/Zero.json: is not a regular file (a device, pipe or socket)",
        "Scenes/Huge.json: is larger than 64 MiB",
    };
    for (int index = 1; index <= 4; ++index) {
        LogCapture log;
        EXPECT_FALSE(engine.LoadSceneNow(index));
        // Scene indices start at 1 here because 0 is the good scene, while the fault list starts
        // at 0.
        EXPECT_EQ(SceneLoader::LastFault(), faults[static_cast<size_t>(index - 1)]);
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Good") << "the loaded scene goes on";
    }
    // The full check goes on after a fault and returns all four in build-list order; the good
    // scene adds nothing.
    EXPECT_EQ(SceneLoader::CheckAllContent(), faults);

    // Replaces the build list. A path that leaves the content folder is refused when the list is
    // installed, before a load is tried, and the fault gives its position in the list.
    Write("Scenes/build.json", R"({"scenes": ["../../outside"]})");
    LogCapture log;
    EXPECT_FALSE(SceneLoader::InstallBuildList(engine));
    EXPECT_TRUE(log.Contains(LogLevel::error,
                             "Scenes/build.json: scenes[0]: the path climbs out of the content "
                             "folder"));
}

}  // namespace

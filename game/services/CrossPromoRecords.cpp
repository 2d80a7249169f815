#include "game/services/CrossPromoRecords.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>

namespace game {
namespace {

constexpr const char* typeNames[] = {"interstitial", "video"};
constexpr const char* orientationNames[] = {"horizontal", "vertical"};

// The text fields of the app record, in their order in the file.
constexpr std::pair<const char*, std::string CrossPromoApp::*> appTexts[] = {
    {"bundleID", &CrossPromoApp::bundleID},
    {"targetAppBundleID", &CrossPromoApp::targetAppBundleID},
    {"iconLocalPath", &CrossPromoApp::iconLocalPath},
    {"name", &CrossPromoApp::name},
    {"developer", &CrossPromoApp::developer},
    {"description", &CrossPromoApp::description},
};

// Reads one record's fields; the first fault found is kept.
struct FieldReader {
    const std::string& file;
    std::string& fault;
    std::string path;

    bool Fail(const std::string& field, const std::string& why) {
        if (fault.empty()) fault = file + ": " + path + "." + field + ": " + why;
        return false;
    }

    void Text(pugi::xml_node node, const char* field, std::string& out) {
        if (pugi::xml_node child = node.child(field)) out = child.text().get();
    }

    // A list of items of two text fields.
    template <class Item>
    std::vector<Item> List(pugi::xml_node list, const char* itemType,
                           const std::pair<const char*, std::string Item::*> (&fields)[2]) {
        std::vector<Item> items;
        for (pugi::xml_node node : list.children(itemType)) {
            Item item;
            for (const auto& [field, member] : fields)
                Text(node, field, item.*member);
            items.push_back(std::move(item));
        }
        return items;
    }

    bool Int(pugi::xml_node node, const char* field, int& out) {
        pugi::xml_node child = node.child(field);
        if (!child) return true;
        const std::string value = child.text().get();
        const char* end = value.data() + value.size();
        auto [ptr, ec] = std::from_chars(value.data(), end, out);
        if (ec != std::errc() || ptr != end)
            return Fail(field, "\"" + value + "\" is not an integer");
        return true;
    }

    bool Float(pugi::xml_node node, const char* field, float& out) {
        pugi::xml_node child = node.child(field);
        if (!child) return true;
        const std::string value = child.text().get();
        std::istringstream in(value);
        in.imbue(std::locale::classic());
        float read = 0.0f;
        if (!(in >> read) || !in.eof() || !std::isfinite(read))
            return Fail(field, "\"" + value + "\" is not a finite number");
        out = read;
        return true;
    }

    template <class E, std::size_t N>
    bool Enum(pugi::xml_node node, const char* field, const char* const (&names)[N], E& out) {
        pugi::xml_node child = node.child(field);
        if (!child) return true;
        const std::string value = child.text().get();
        for (std::size_t i = 0; i < N; ++i) {
            if (value == names[i]) {
                out = static_cast<E>(i);
                return true;
            }
        }
        return Fail(field, "\"" + value + "\" is not one of its names");
    }
};

bool ParseDocument(const std::string& text, const std::string& file, pugi::xml_document& doc,
                   std::string& fault) {
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration);
    if (!result) {
        fault = file + ": not well-formed XML at byte " + std::to_string(result.offset) + ": " +
                result.description();
        return false;
    }
    return true;
}

pugi::xml_node Root(const pugi::xml_document& doc, const std::string& file, const char* type,
                    std::string& fault) {
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != type) {
        fault = file + ": the root element is <" + root.name() + ">, not <" + type + ">";
        return {};
    }
    return root;
}

std::string Save(pugi::xml_document& doc) {
    // Written as UTF-8, and the declaration says so.
    pugi::xml_node decl = doc.first_child();
    if (decl.type() != pugi::node_declaration) decl = doc.prepend_child(pugi::node_declaration);
    for (const char* name : {"version", "encoding"}) {
        if (!decl.attribute(name)) decl.append_attribute(name);
    }
    decl.attribute("version") = "1.0";
    decl.attribute("encoding") = "utf-8";
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    // Every line ends in CR LF, inside texts too.
    std::string crlf;
    for (char c : out.str()) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

void AddText(pugi::xml_node node, const char* field, const std::string& value) {
    node.append_child(field).text().set(value.c_str());
}

}  // namespace

std::optional<std::string> CrossPromoApp::GetAttribute(const std::string& attributeName) const {
    for (const CrossPromoAttribute& a : crossPromoAttributes) {
        if (a.name == attributeName) return a.value;
    }
    return std::nullopt;
}

bool CrossPromoXml::Read(const std::string& text, const std::string& file,
                         CrossPromoFtpManager& out, std::string& fault) {
    pugi::xml_document doc;
    if (!ParseDocument(text, file, doc, fault)) return false;
    pugi::xml_node root = Root(doc, file, "CrossPromoFtpManager", fault);
    if (!root) return false;
    FieldReader read{file, fault, "CrossPromoFtpManager"};
    CrossPromoFtpManager manager;
    manager.appsLinks = read.List<FtpAppLink>(
        root.child("appsLinks"), "FtpAppLink",
        {{"appBundleID", &FtpAppLink::appBundleID}, {"fullDirectory", &FtpAppLink::fullDirectory}});
    out = std::move(manager);
    return true;
}

bool CrossPromoXml::Read(const std::string& text, const std::string& file, CrossPromoApp& out,
                         std::string& fault) {
    pugi::xml_document doc;
    if (!ParseDocument(text, file, doc, fault)) return false;
    pugi::xml_node root = Root(doc, file, "CrossPromoApp", fault);
    if (!root) return false;
    FieldReader read{file, fault, "CrossPromoApp"};
    CrossPromoApp app;
    for (const auto& [field, member] : appTexts)
        read.Text(root, field, app.*member);
    const bool ok =
        read.Int(root, "showRate", app.showRate) &&
        read.Enum(root, "crossPromoType", typeNames, app.crossPromoType) &&
        read.Enum(root, "crossPromoOrientation", orientationNames, app.crossPromoOrientation) &&
        read.Float(root, "closeDelay", app.closeDelay);
    if (!ok) return false;
    if (app.showRate < 0) return read.Fail("showRate", "is below 0");
    app.crossPromoAttributes = read.List<CrossPromoAttribute>(
        root.child("crossPromoAttributes"), "CrossPromoAttribute",
        {{"name", &CrossPromoAttribute::name}, {"value", &CrossPromoAttribute::value}});
    out = std::move(app);
    return true;
}

std::string CrossPromoXml::Write(const CrossPromoApp& app) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("CrossPromoApp");
    for (const auto& [field, member] : appTexts)
        AddText(root, field, app.*member);
    AddText(root, "showRate", std::to_string(app.showRate));
    AddText(root, "crossPromoType", typeNames[static_cast<int>(app.crossPromoType)]);
    AddText(root, "crossPromoOrientation",
            orientationNames[static_cast<int>(app.crossPromoOrientation)]);
    std::ostringstream delay;
    delay.imbue(std::locale::classic());
    delay << app.closeDelay;
    AddText(root, "closeDelay", delay.str());
    pugi::xml_node list = root.append_child("crossPromoAttributes");
    for (const CrossPromoAttribute& a : app.crossPromoAttributes) {
        pugi::xml_node item = list.append_child("CrossPromoAttribute");
        AddText(item, "name", a.name);
        AddText(item, "value", a.value);
    }
    return Save(doc);
}

std::optional<std::string> CrossPromoXml::Normalise(const std::string& text,
                                                    const std::string& file, std::string& fault) {
    pugi::xml_document doc;
    if (!ParseDocument(text, file, doc, fault)) return std::nullopt;
    if (!doc.document_element()) {
        fault = file + ": the document has no root element";
        return std::nullopt;
    }
    return Save(doc);
}

}  // namespace game

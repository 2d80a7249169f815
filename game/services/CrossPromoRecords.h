#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// The records of the promotion server's two XML files. Each file holds one record: the root
// element is named after the record's type, every field is a child element of the same name,
// a list holds one element per item named after the item's type, enumerations are written as
// their member names and numbers in invariant decimal form; a field without a value is left out.

struct FtpAppLink {
    std::string appBundleID;
    std::string fullDirectory;  // where that app's promotion file is downloaded from
};

// The manager file: where each of the maker's apps finds its promotion file.
struct CrossPromoFtpManager {
    std::vector<FtpAppLink> appsLinks;
};

enum class CrossPromoType { interstitial = 0, video = 1 };
enum class CrossPromoOrientation { horizontal = 0, vertical = 1 };

struct CrossPromoAttribute {
    std::string name;
    std::string value;
};

// This app's promotion file: the app to promote, how and how often.
struct CrossPromoApp {
    std::string bundleID;
    std::string targetAppBundleID;
    std::string iconLocalPath;  // relative to the promotion server
    std::string name;
    std::string developer;
    std::string description;
    int showRate = 0;
    CrossPromoType crossPromoType = CrossPromoType::interstitial;
    CrossPromoOrientation crossPromoOrientation = CrossPromoOrientation::horizontal;
    float closeDelay = 0.0f;
    std::vector<CrossPromoAttribute> crossPromoAttributes;

    // The first attribute of that name.
    std::optional<std::string> GetAttribute(const std::string& attributeName) const;
};

// Reading and writing the records. A reader fails on text that is not well-formed XML, on a root
// of another type and on a value of the wrong form; `fault` then names the file, the element and
// what is wrong with it.
class CrossPromoXml {
public:
    static bool Read(const std::string& text, const std::string& file, CrossPromoFtpManager& out,
                     std::string& fault);
    static bool Read(const std::string& text, const std::string& file, CrossPromoApp& out,
                     std::string& fault);
    static std::string Write(const CrossPromoApp& app);
    // A local copy of a downloaded file: the document parsed and written out again, indented two
    // spaces a level, lines ending in CR LF (also inside texts), UTF-8. Nothing when the text is
    // not well-formed XML (`fault` says why).
    static std::optional<std::string> Normalise(const std::string& text, const std::string& file,
                                                std::string& fault);
};

}  // namespace game

#pragma once

namespace office {

// What a paste with a link is asked to link to: offices differ in what they can link.
enum class LinkedItem { Chart, Range };

}  // namespace office

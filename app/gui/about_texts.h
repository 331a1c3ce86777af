#pragma once

namespace norvane::about {

// Who wrote Norvane and how to reach them. The addresses use the reserved example domain
// until the project has an address of its own.
inline constexpr char kAuthorName[] = "Norvane Team";
inline constexpr char kWebAddress[] = "www.example.org";
inline constexpr char kWebLink[] = "https://www.example.org/";
// The address the mail label shows ...
inline constexpr char kShownMailAddress[] = "mail@example.org";
// ... and the one a new message goes to.
inline constexpr char kMailAddress[] = "norvane@example.org";

}  // namespace norvane::about

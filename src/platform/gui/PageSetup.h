#pragma once
// The printer's default page, as a new page setup of the toolkit reports it.
namespace platform {

// The page's width in points (1/72 inch).
int DefaultPageWidth();

} // namespace platform

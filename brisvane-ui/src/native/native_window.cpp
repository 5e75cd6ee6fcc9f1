#include "native/native_window.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "native/event_loop.hpp"

namespace brisvane::ui::detail {
namespace {

using namespace std::chrono_literals;

/// Nested containers learn their sizes one level in each run of a frame.
constexpr int MAX_SETTLING_RUNS = 10;
constexpr float USUAL_REFRESH_RATE = 60;
/// Frames that nobody's input caused take at most one part in this many of a core...
constexpr int DRAWING_SHARE = 5;
/// ...unless that would make the window look stuck.
constexpr Clock::duration LONGEST_PAUSE = 100ms;

/// Such an event gets a frame to itself, and at once.
bool is_action(const Event& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) return key->pressed;
    return !std::holds_alternative<PointerMoveEvent>(event) &&
           !std::holds_alternative<PointerLeaveEvent>(event) && !std::holds_alternative<WheelEvent>(event);
}

/// Nothing if the window would open where no monitor is, as after one was unplugged.
std::optional<SDL_DisplayID> display_at(DesktopPoint position) {
    // The corner itself may lie just off the monitor.
    constexpr int INSIDE = 40;
    const SDL_Point point{position.x + INSIDE, position.y + INSIDE};
    const SDL_DisplayID display = SDL_GetDisplayForPoint(&point);
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(display, &bounds);
    return SDL_PointInRect(&point, &bounds) || video_driver_is("dummy") ? std::optional(display)
                                                                        : std::nullopt;
}

/// The frame that the window manager puts around a window, in pixels.
struct Frame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

/// The inner rectangle that puts a window with this frame inside `area`, as near as it can be to where it is.
SDL_Rect kept_within(SDL_Rect inner, Frame frame, SDL_Rect area) {
    inner.w = std::max(1, std::min(inner.w, area.w - frame.left - frame.right));
    inner.h = std::max(1, std::min(inner.h, area.h - frame.top - frame.bottom));
    inner.x = std::max(area.x + frame.left, std::min(inner.x, area.x + area.w - frame.right - inner.w));
    inner.y = std::max(area.y + frame.top, std::min(inner.y, area.y + area.h - frame.bottom - inner.h));
    return inner;
}

SdlPointer<SDL_Window> create_hidden(const WindowOptions& options, bool opengl) {
    const auto display = options.position ? display_at(*options.position) : std::nullopt;
    const SDL_DisplayID shown_on = display.value_or(SDL_GetPrimaryDisplay());
    const float scale = std::max(1.0F, SDL_GetDisplayContentScale(shown_on));
    // Its frame is not known yet: `keep_on_display` makes room for that once it shows.
    SDL_Rect area{};
    if (video_driver_is("dummy") || !SDL_GetDisplayUsableBounds(shown_on, &area) || area.w < 1 || area.h < 1)
        area = {0, 0, INT_MAX, INT_MAX};
    SDL_WindowFlags flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (opengl) flags |= SDL_WINDOW_OPENGL;
    if (options.transparent) flags |= SDL_WINDOW_TRANSPARENT;

    const SDL_PropertiesID properties = SDL_CreateProperties();
    SDL_SetStringProperty(properties, SDL_PROP_WINDOW_CREATE_TITLE_STRING, options.title.c_str());
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_FLAGS_NUMBER, static_cast<Sint64>(flags));
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_WIDTH_NUMBER,
                          std::min<Sint64>(std::lround(options.size.width * scale), area.w));
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_HEIGHT_NUMBER,
                          std::min<Sint64>(std::lround(options.size.height * scale), area.h));
    if (display && options.position) {
        SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_X_NUMBER, options.position->x);
        SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_Y_NUMBER, options.position->y);
    }
    SdlPointer<SDL_Window> window(SDL_CreateWindowWithProperties(properties));
    SDL_DestroyProperties(properties);
    return window;
}

void set_icon(SDL_Window* window, const Picture& icon) {
    if (icon.rgba.empty() || icon.rgba.size() != byte_count(icon.size)) return;
    Bytes pixels = icon.rgba;
    const SdlPointer<SDL_Surface> surface(
        SDL_CreateSurfaceFrom(icon.size.width, icon.size.height, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                              static_cast<int>(byte_count({icon.size.width, 1}))));
    SDL_SetWindowIcon(window, surface.get());
}

}  // namespace

Result<std::unique_ptr<NativeWindow>, std::string> NativeWindow::open(EventLoop& loop, WindowId id,
                                                                      const WindowOptions& options) {
    SdlPointer<SDL_Window> sdl = wants_opengl() ? create_hidden(options, true) : nullptr;
    std::unique_ptr<Presenter> presenter = sdl ? make_opengl_presenter(sdl.get()) : nullptr;
    if (!presenter) {
        sdl = create_hidden(options, false);
        if (!sdl) return fail(std::string(SDL_GetError()));
        presenter = make_software_presenter(sdl.get());
    }
    set_icon(sdl.get(), loop.options().icon);
    if (options.maximized) SDL_MaximizeWindow(sdl.get());
    // Text input is never stopped, so nothing is lost that is typed while the focus moves.
    SDL_StartTextInput(sdl.get());

    auto window = std::make_unique<NativeWindow>(loop, id, options, std::move(sdl));
    window->presenter_ = std::move(presenter);
    // Only now, because screen readers ask about a window as soon as it appears.
    SDL_ShowWindow(window->sdl());
    // The system may have placed it partly off the monitor, and only now is its frame known.
    SDL_SyncWindow(window->sdl());
    window->keep_on_display();
    return window;
}

void NativeWindow::keep_on_display() {
    const bool offscreen = loop_->options().offscreen;
    if (offscreen ? maximized_
                  : (SDL_GetWindowFlags(sdl()) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0)
        return;
    SDL_Rect inner{};
    SDL_GetWindowPosition(sdl(), &inner.x, &inner.y);
    SDL_GetWindowSize(sdl(), &inner.w, &inner.h);
    Frame frame;
    SDL_Rect area{};
    if (offscreen) {
        // Such a window is nowhere, and only its size is kept to that of the monitor it pretends to be on.
        const Size monitor = facade_.monitor_size();
        area = {inner.x, inner.y, static_cast<int>(std::lround(monitor.width * facade_.scale())),
                static_cast<int>(std::lround(monitor.height * facade_.scale()))};
    } else {
        if (!SDL_GetDisplayUsableBounds(SDL_GetDisplayForWindow(sdl()), &area)) return;
        // Nothing is known of a frame that the window manager has not drawn yet.
        if (!SDL_GetWindowBordersSize(sdl(), &frame.top, &frame.left, &frame.bottom, &frame.right))
            frame = {};
    }
    const SDL_Rect kept = kept_within(inner, frame, area);
    if (kept.w == inner.w && kept.h == inner.h && kept.x == inner.x && kept.y == inner.y) return;
    if (kept.w != inner.w || kept.h != inner.h) SDL_SetWindowSize(sdl(), kept.w, kept.h);
    if (kept.x != inner.x || kept.y != inner.y) SDL_SetWindowPosition(sdl(), kept.x, kept.y);
    SDL_SyncWindow(sdl());
}

NativeWindow::NativeWindow(EventLoop& loop, WindowId id, const WindowOptions& options,
                           SdlPointer<SDL_Window> sdl)
    : loop_(&loop),
      id_(id),
      title_(options.title),
      transparent_(options.transparent),
      maximized_(options.maximized),
      sdl_(std::move(sdl)),
      context_(loop.desktop(), facade_, loop.typesetter()),
      screen_readers_(platform::open_screen_reader_bridge(facade_.native_handle(), accessible_)) {}

void NativeWindow::handle(const SDL_Event& event, std::uint16_t held) {
    if (event.type == SDL_EVENT_WINDOW_EXPOSED) shown_.reset();
    if (event.type >= SDL_EVENT_WINDOW_FIRST && event.type <= SDL_EVENT_WINDOW_LAST) facade_.repaint();
    translator_.translate(event, facade_.scale(), held, queue_);
}

bool NativeWindow::has_urgent_input() const {
    return std::ranges::any_of(queue_, is_action);
}

bool NativeWindow::wants_frame() const {
    return !queue_.empty() || loop_->requests().is_requested(id_) ||
           (repaint_at_ && *repaint_at_ <= Clock::now());
}

std::optional<Clock::time_point> NativeWindow::next_frame() const {
    if (has_urgent_input()) return Clock::time_point();
    if (wants_frame()) return earliest_frame_;
    return repaint_at_ ? std::optional(std::max(*repaint_at_, earliest_frame_)) : std::nullopt;
}

Events NativeWindow::take_frame_events() {
    auto end = std::ranges::find_if(queue_, is_action);
    if (end == queue_.begin() && !queue_.empty()) ++end;
    Events taken(std::make_move_iterator(queue_.begin()), std::make_move_iterator(end));
    queue_.erase(queue_.begin(), end);
    // Giving the memory back wipes it.
    if (queue_.empty()) queue_ = Events();
    return taken;
}

void NativeWindow::run_frames(Application& application) {
    const Clock::time_point started = Clock::now();
    const bool urgent = has_urgent_input();
    loop_->requests().clear(id_);
    const auto run = [&](Events events) {
        repaint_at_.reset();
        return context_.run_frame(application, std::move(events));
    };
    do {
        const bool had_input = !queue_.empty();
        bool settled = run(take_frame_events()) && !had_input;
        for (int runs = 0; !settled && !closed_ && runs < MAX_SETTLING_RUNS; ++runs) settled = run({});
    } while (!queue_.empty() && !closed_);
    if (closed_) return;

    apply_frame_output();
    // A key that changed nothing yet must not delay the frame that shows its echo.
    if (present() || !urgent) pace(started);
    if (screen_readers_) screen_readers_->update();
    application.after_frame(facade_);
}

Scene NativeWindow::scene() const {
    return context_.layers.scene(facade_.pixel_size(), transparent_ ? Color{.alpha = 0} : theme::BACKGROUND);
}

bool NativeWindow::present() {
    if (facade_.is_minimized()) return false;
    const Scene current = scene();
    const std::uint64_t print = fingerprint(current);
    if (std::exchange(shown_, print) == print) return false;
    if (!loop_->options().offscreen) presenter_->present(current);
    ++frames_shown_;
    return true;
}

void NativeWindow::apply_frame_output() {
    if (SDL_GetMouseFocus() == sdl()) loop_->show_pointer(context_.pointer_shape);
    if (std::exchange(input_method_caret_, context_.caret) == context_.caret) return;
    if (!context_.caret) {
        SDL_ClearComposition(sdl());
        return;
    }
    const auto pixels = [scale = facade_.scale()](float points) {
        return static_cast<int>(std::lround(points * scale));
    };
    const Rect caret = *context_.caret;
    const SDL_Rect area{pixels(caret.left), pixels(caret.top), pixels(caret.width()), pixels(caret.height())};
    SDL_SetTextInputArea(sdl(), &area, 0);
}

void NativeWindow::pace(Clock::time_point started) {
    const SDL_DisplayMode* mode = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(sdl()));
    const float rate = mode && mode->refresh_rate >= 1 ? mode->refresh_rate : USUAL_REFRESH_RATE;
    const auto refresh = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(1 / rate));
    earliest_frame_ =
        started + std::max(refresh, std::min((Clock::now() - started) * DRAWING_SHARE, LONGEST_PAUSE));
}

}  // namespace brisvane::ui::detail

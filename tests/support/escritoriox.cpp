#include "tests/support/escritoriox.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/support/escalatiempo.h"

namespace testsupport {

namespace {

using Reloj = std::chrono::steady_clock;

// The bound of each wait, for a run gone wrong only.
constexpr std::chrono::seconds kLimite{30};

int restanteMs(Reloj::time_point limite)
{
    const auto queda = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Reloj::now());
    return queda.count() < 0 ? 0 : static_cast<int>(queda.count());
}

std::string leerTodo(const std::string& ruta)
{
    std::ifstream f(ruta);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A child process running `programa` with `args`, its standard error in `log`, the write end
// `heredado` of a pipe kept open across the exec (it tells the parent when the child ends,
// or the server's display), and the environment changes `entorno` made.
int lanzar(const std::vector<std::string>& args, const std::string& log, int heredado,
           const std::vector<std::pair<std::string, std::string>>& entorno)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::fcntl(heredado, F_SETFD, 0);
        const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) {
            ::dup2(err, 1);
            ::dup2(err, 2);
        }
        for (const auto& [k, v] : entorno) ::setenv(k.c_str(), v.c_str(), 1);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0) throw std::runtime_error("fork failed");
    return pid;
}

template <class T> using Respuesta = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Respuesta<T> respuesta(T* r) { return Respuesta<T>(r, &std::free); }

}  // namespace

EscritorioX::EscritorioX(int ancho, int alto) : pantalla_(std::to_string(ancho) + "x" + std::to_string(alto) + "x24")
{
    char plantilla[] = "/tmp/escritoriox.XXXXXX";
    if (!::mkdtemp(plantilla)) throw std::runtime_error("mkdtemp failed");
    carpeta_ = plantilla;
    try {
        arrancarServidor();
        int pantalla = 0;
        x_ = xcb_connect(display_.c_str(), &pantalla);
        if (xcb_connection_has_error(x_)) throw std::runtime_error("no connection to Xvfb on " + display_);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x_));
        for (int i = 0; i < pantalla; ++i) xcb_screen_next(&it);
        raiz_ = it.data->root;
        // Every change of the root window's properties comes as an event from now on: the
        // manager's announcements are never missed.
        const std::uint32_t mascara = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(x_, raiz_, XCB_CW_EVENT_MASK, &mascara);
        sincronizar();
        arrancarGestor();
        esperarGestor();
    } catch (...) {
        parar();
        throw;
    }
}

EscritorioX::~EscritorioX() { parar(); }

void EscritorioX::parar()
{
    if (x_) {
        if (ajena_) xcb_destroy_window(x_, ajena_);
        xcb_disconnect(x_);
        x_ = nullptr;
    }
    for (int* pid : {&gestor_, &servidor_}) {
        if (*pid > 0) {
            ::kill(*pid, SIGTERM);
            ::waitpid(*pid, nullptr, 0);
        }
        *pid = -1;
    }
    if (vidaGestor_ >= 0) ::close(vidaGestor_);
    vidaGestor_ = -1;
    if (!carpeta_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(carpeta_, ec);
        carpeta_.clear();
    }
    // Closed once the named pipe is gone: a start-up command late to write finds no pipe
    // rather than one with no reader, where it would wait for ever.
    if (listo_ >= 0) ::close(listo_);
    listo_ = -1;
}

void EscritorioX::arrancarServidor()
{
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string log = carpeta_ + "/xvfb.log";
    servidor_ = lanzar(
        {"Xvfb", "-displayfd", std::to_string(p[1]), "-screen", "0", pantalla_, "-nolisten", "tcp", "-noreset"}, log, p[1],
        {});
    ::close(p[1]);
    // The server writes its display number and a line end once it listens on it; a pipe
    // closed before that is a server that did not start (or is not installed).
    const auto limite = Reloj::now() + Scaled(kLimite);
    std::string dicho;
    while (dicho.find('\n') == std::string::npos) {
        pollfd pf{p[0], POLLIN, 0};
        char buf[64];
        const ssize_t n = ::poll(&pf, 1, restanteMs(limite)) > 0 ? ::read(p[0], buf, sizeof buf) : -1;
        if (n <= 0) {
            ::close(p[0]);
            throw std::runtime_error("Xvfb did not start (scripts/setup installs the xvfb package): " + leerTodo(log));
        }
        dicho.append(buf, static_cast<std::size_t>(n));
    }
    ::close(p[0]);
    display_ = ":" + dicho.substr(0, dicho.find('\n'));
}

void EscritorioX::arrancarGestor()
{
    // openbox announces itself on the root window before it has taken the windows already
    // there, and a map request that comes in between can wait unserved until some other
    // client talks to it (it sits in a queue of openbox's own that its main loop does not
    // look at). Its start-up command runs only after that step: it writes a line into this
    // named pipe.
    const std::string listo = carpeta_ + "/listo";
    if (::mkfifo(listo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    listo_ = ::open(listo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (listo_ < 0) throw std::runtime_error("open of " + listo + " failed");
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // The manager's own settings only: a user's configuration would change its behaviour.
    gestor_ = lanzar({"openbox", "--sm-disable", "--startup", "sh -c 'echo listo > \"$0\"' '" + listo + "'"},
                     carpeta_ + "/openbox.log", p[1],
                     {{"DISPLAY", display_}, {"XDG_CONFIG_HOME", carpeta_}, {"XDG_CACHE_HOME", carpeta_}});
    ::close(p[1]);
    vidaGestor_ = p[0];
}

void EscritorioX::esperarGestor()
{
    const auto limite = Reloj::now() + Scaled(kLimite);
    pollfd pf[2] = {{listo_, POLLIN, 0}, {vidaGestor_, POLLIN, 0}};
    while (true) {
        if (::poll(pf, 2, restanteMs(limite)) <= 0 || pf[1].revents) break;  // bound passed, or the manager ended
        if (!pf[0].revents) continue;
        char buf[16];
        if (::read(listo_, buf, sizeof buf) <= 0) break;  // the command ended without its line
        return;
    }
    throw std::runtime_error("the window manager did not start (scripts/setup installs the openbox package): " +
                             leerTodo(carpeta_ + "/openbox.log"));
}

bool EscritorioX::siguienteEvento()
{
    if (xcb_generic_event_t* e = xcb_poll_for_queued_event(x_)) {
        std::free(e);
        return true;
    }
    const auto limite = Reloj::now() + Scaled(kLimite);
    pollfd pf[2] = {{xcb_get_file_descriptor(x_), POLLIN, 0}, {vidaGestor_, POLLIN, 0}};
    while (true) {
        if (::poll(pf, 2, restanteMs(limite)) <= 0) return false;
        if (pf[1].revents) return false;  // the manager ended
        if (xcb_connection_has_error(x_)) return false;
        if (xcb_generic_event_t* e = xcb_poll_for_event(x_)) {
            std::free(e);
            return true;
        }
    }
}

std::uint32_t EscritorioX::atomo(const char* nombre)
{
    auto r = respuesta(
        xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, static_cast<std::uint16_t>(std::strlen(nombre)), nombre), nullptr));
    return r ? r->atom : 0;
}

std::uint32_t EscritorioX::ventanaDe(std::uint32_t ventana, std::uint32_t propiedad)
{
    auto r = respuesta(
        xcb_get_property_reply(x_, xcb_get_property(x_, 0, ventana, propiedad, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4) return 0;
    return *static_cast<std::uint32_t*>(xcb_get_property_value(r.get()));
}

std::uint32_t EscritorioX::Activa() { return ventanaDe(raiz_, atomo("_NET_ACTIVE_WINDOW")); }

std::uint8_t EscritorioX::codigoDe(std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(x_);
    const int primero = setup->min_keycode;
    const int cuantos = setup->max_keycode - setup->min_keycode + 1;
    auto r = respuesta(xcb_get_keyboard_mapping_reply(
        x_, xcb_get_keyboard_mapping(x_, static_cast<xcb_keycode_t>(primero), static_cast<std::uint8_t>(cuantos)), nullptr));
    if (!r) throw std::runtime_error("no keyboard mapping");
    const xcb_keysym_t* s = xcb_get_keyboard_mapping_keysyms(r.get());
    const int porTecla = r->keysyms_per_keycode;
    // The key that gives the symbol unshifted first, as a keyboard types it.
    for (int columna = 0; columna < porTecla; ++columna)
        for (int i = 0; i < cuantos; ++i)
            if (s[i * porTecla + columna] == keysym) return static_cast<std::uint8_t>(primero + i);
    throw std::runtime_error("no key for keysym " + std::to_string(keysym));
}

void EscritorioX::sincronizar()
{
    // A round trip: everything sent before it has been handled by the server.
    std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr));
}

void EscritorioX::Tecla(std::uint32_t keysym, std::uint32_t mantenida)
{
    const std::uint8_t codigo = codigoDe(keysym);
    const std::uint8_t antes = mantenida ? codigoDe(mantenida) : 0;
    if (antes) xcb_test_fake_input(x_, XCB_KEY_PRESS, antes, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(x_, XCB_KEY_PRESS, codigo, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(x_, XCB_KEY_RELEASE, codigo, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    if (antes) xcb_test_fake_input(x_, XCB_KEY_RELEASE, antes, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sincronizar();
}

void EscritorioX::Clic(int x, int y)
{
    xcb_test_fake_input(x_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, raiz_, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    xcb_test_fake_input(x_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(x_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sincronizar();
}

void EscritorioX::esperarActiva(std::uint32_t ventana)
{
    const auto limite = Reloj::now() + Scaled(kLimite);
    while (Activa() != ventana)
        if (restanteMs(limite) == 0 || !siguienteEvento())
            throw std::runtime_error("the window manager did not activate window " + std::to_string(ventana));
}

void EscritorioX::Activar(std::uint32_t ventana)
{
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = ventana;
    m.type = atomo("_NET_ACTIVE_WINDOW");
    m.data.data32[0] = 2;  // asked by a pager or task bar: the manager obeys it
    m.data.data32[1] = XCB_CURRENT_TIME;
    m.data.data32[2] = Activa();
    xcb_send_event(x_, 0, raiz_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(x_);
    esperarActiva(ventana);
}

std::uint32_t EscritorioX::VentanaAjena()
{
    if (!ajena_) {
        xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        ajena_ = xcb_generate_id(x_);
        const std::uint32_t fondo = pantalla->white_pixel;
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, ajena_, raiz_, 700, 600, 200, 120, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          pantalla->root_visual, XCB_CW_BACK_PIXEL, &fondo);
        const std::string titulo = "otro programa";
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, ajena_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(titulo.size()), titulo.data());
        xcb_map_window(x_, ajena_);
        xcb_flush(x_);
        // Managed once the manager lists it among its clients; asked before, it would be
        // a window the manager does not know yet.
        const auto limite = Reloj::now() + Scaled(kLimite);
        while (!listada(ajena_))
            if (restanteMs(limite) == 0 || !siguienteEvento())
                throw std::runtime_error("the window manager did not take the other window");
    }
    Activar(ajena_);
    return ajena_;
}

bool EscritorioX::listada(std::uint32_t ventana)
{
    auto r = respuesta(xcb_get_property_reply(
        x_, xcb_get_property(x_, 0, raiz_, atomo("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1024), nullptr));
    if (!r || r->format != 32) return false;
    const auto* v = static_cast<std::uint32_t*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < n; ++i)
        if (v[i] == ventana) return true;
    return false;
}

std::string EscritorioX::faltaPara(std::uint32_t ventana)
{
    if (!listada(ventana)) return "not among the manager's clients";
    auto atributos = respuesta(xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, ventana), nullptr));
    if (!atributos || atributos->map_state != XCB_MAP_STATE_VIEWABLE) return "not viewable";
    auto extensiones = respuesta(xcb_get_property_reply(
        x_, xcb_get_property(x_, 0, ventana, atomo("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!extensiones || extensiones->format != 32 || xcb_get_property_value_length(extensiones.get()) != 16)
        return "no _NET_FRAME_EXTENTS";
    return {};
}

EscritorioX::Marco EscritorioX::Gestionada(std::uint32_t ventana)
{
    // Its changes come as events from here on, before the first look: none is missed.
    const std::uint32_t mascara = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x_, ventana, XCB_CW_EVENT_MASK, &mascara);
    sincronizar();
    const auto limite = Reloj::now() + Scaled(kLimite);
    for (std::string falta = faltaPara(ventana); !falta.empty(); falta = faltaPara(ventana))
        if (restanteMs(limite) == 0 || !siguienteEvento())
            throw std::runtime_error("the window manager did not take window " + std::to_string(ventana) + " (" + falta +
                                     ")");
    auto extensiones = respuesta(xcb_get_property_reply(
        x_, xcb_get_property(x_, 0, ventana, atomo("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr));
    const auto* e = static_cast<std::uint32_t*>(xcb_get_property_value(extensiones.get()));  // left right top bottom
    auto g = respuesta(xcb_get_geometry_reply(x_, xcb_get_geometry(x_, ventana), nullptr));
    auto t = respuesta(xcb_translate_coordinates_reply(x_, xcb_translate_coordinates(x_, ventana, raiz_, 0, 0), nullptr));
    if (!g || !t) throw std::runtime_error("window " + std::to_string(ventana) + " went away");
    Marco m;
    m.x = t->dst_x - static_cast<int>(e[0]);
    m.y = t->dst_y - static_cast<int>(e[2]);
    m.ancho = g->width + static_cast<int>(e[0] + e[1]);
    m.alto = g->height + static_cast<int>(e[2] + e[3]);
    m.clienteX = t->dst_x;
    m.clienteY = t->dst_y;
    return m;
}

}  // namespace testsupport

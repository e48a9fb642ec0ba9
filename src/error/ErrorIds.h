#pragma once

namespace velloran {

// The numeric ids every failure is reported by, grouped by thousands: 1xxx social login, 2xxx plain
// server calls, 3xxx session calls and further plain calls, 4xxx store, 5xxx content, 6xxx game
// loading, 7xxx downloads, 8xxx uncaught errors, 9xxx payments. NR_VERSION and NR_CONFIG_UPDATE
// share 2008.
struct ErrorIds {
    static constexpr int LOGIN_FB = 1001;
    static constexpr int CONNECT_FB = 1002;

    static constexpr int NR_ENVIRONMENT = 2002;
    static constexpr int NR_APPLE_PAYMENT = 2003;
    static constexpr int NR_MOCK_PAYMENT = 2004;
    static constexpr int NR_PLAYER = 2005;
    static constexpr int NR_PROMO_CODE = 2006;
    static constexpr int NR_CONFIG = 2007;
    static constexpr int NR_VERSION = 2008;
    static constexpr int NR_CONFIG_UPDATE = 2008;
    static constexpr int NR_GOOGLE_PAYMENT = 2009;
    static constexpr int NR_KEEP_ALIVE = 2010;
    static constexpr int NR_VALID_FREESPINS_RESPONSE = 2011;
    static constexpr int NR_MERGE_ACCOUNTS = 2012;
    static constexpr int NR_LOG_SWITCHED_ACCOUNTS = 2013;
    static constexpr int NR_RATING = 2014;

    static constexpr int SNR_PICK_REQUEST = 3001;
    static constexpr int SNR_PICK_RESULT = 3002;
    static constexpr int SNR_CROSS_LINK = 3003;
    static constexpr int SNR_CROSS_UPDATE = 3004;
    static constexpr int SNR_HOURLY_BONUS = 3005;
    static constexpr int SNR_FREESPIN = 3006;
    static constexpr int NR_NOTIFICATION_TOKEN = 3007;
    static constexpr int NR_NOTIFICATION_REWARD_REPSONSE = 3008;
    static constexpr int NR_REWARD_RESPONSE = 3009;
    static constexpr int NR_CLAIM_REWARD_RESPONSE = 3010;
    static constexpr int NR_UPDATE_PROMO_CODE_REPSONSE = 3011;
    static constexpr int NR_CLAIM_TOURNAMENT_PRICE = 3012;
    static constexpr int NR_GET_UNCLAIMED_TOURNAMENT_PRICES = 3013;
    static constexpr int SNR_UPDATE_LEVEL = 3014;
    static constexpr int SNR_COLLECT_LEVEL_UP_BONUS = 3015;
    static constexpr int SNR_CLAIM_JACKPOT = 3016;

    static constexpr int APPLE_PRODUCTS_FAILED = 4001;
    static constexpr int APPLE_PURCHASE_FAILED = 4002;

    static constexpr int CONTENT_USER_PIC = 5001;

    static constexpr int GAME_INIT_LOAD_CONFIG = 6001;
    static constexpr int GAME_INIT_LOAD_GRAPHICS = 6002;
    static constexpr int GAME_INIT_LOAD_SOUND = 6003;
    // A game definition that was read but refused (cannot be deciphered or parsed, or breaks its rules).
    static constexpr int GAME_INIT_DEFINITION_REFUSED = 6004;
    static constexpr int GAME_PRELOAD_CONFIG = 6005;
    static constexpr int GAME_PRELOAD_GRAPHICS = 6006;
    static constexpr int GAME_PRELOAD_SOUND = 6007;
    static constexpr int CANVAS_GAME_LOAD = 6008;
    // The catalogue holds no game this build can show: nothing stored, no built-in title.
    static constexpr int NO_PLAYABLE_GAME = 6009;

    static constexpr int DOWNLOAD_ERROR = 7001;
    static constexpr int EVENT_IMAGE_DOWNLOAD_ERROR = 7002;

    static constexpr int UNCAUGHT_ERROR = 8001;

    static constexpr int PRODUCTS_INIT_FAILED = 9001;
    static constexpr int PAYMENT_FAILED_PROVIDER = 9002;
    static constexpr int VERIFICATION_FAILED = 9003;
    static constexpr int PAYMENT_FAILED_VL = 9004;
    static constexpr int PAYMENT_ERROR = 9005;
    static constexpr int ASYNC_PAYMENT_ERROR = 9006;
    static constexpr int CLEARING_PAYMENT_ERROR = 9007;
};

}  // namespace velloran
